#pragma once
#include <optional>
#include <string>

#include "game/catalogue/level.h"
#include "platform/midi/midi_file.h"

// Authoring: turns the chart MIDI files of the streaming-assets folder into chart documents under
// <data folder>/Resources/Levels/<slug>.json.
class LevelCreation {
  public:
    // The MIDI file being converted.
    static inline std::optional<platform::midi::MidiFile> midiFile;

    // Converts every "*.midi" file of the streaming-assets folder, in name order. The slug is the
    // file name without extension up to its first space ("sahra v2.midi" -> "sahra"), so a later
    // file with the same first word replaces the earlier chart. A file that is not MIDI, or a
    // missing Levels folder, stops the import at that file: the files before it stay converted.
    static bool Read(std::string* error = nullptr);

    // Converts `midiFile` into a chart with that slug and writes its document, replacing any file
    // of that name.
    static bool GetDataFromMidi(const std::string& slug, std::string* error = nullptr);

    // The chart of a MIDI file: every note in listing order, times and lengths in chart seconds.
    static Level MakeLevel(const platform::midi::MidiFile& file, const std::string& slug);
};
