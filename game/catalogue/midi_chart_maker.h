#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/game.h"
#include "game/catalogue/level.h"
#include "platform/midi/midi_file.h"

// Authoring: a chart made from an ordinary arrangement of a song (a melody, a bass, drums on
// channel 10, anything else) instead of a MIDI file written note by note for the game.
//
// The tune is taken from the main voice (main_voice.h). Every onset of the tune, the drums and the
// other voices after a four-beat countdown is a candidate moment, weighed by where it falls in the
// bar, by the drum that strikes it and by whether the tune moves there; the heaviest are taken,
// never closer together than the difficulty allows, until the difficulty's note rate is reached.
// Lanes follow the tune's contour: a rising phrase climbs to the right, a falling one steps back
// to the left, and a new phrase starts where its pitch stands in the whole song. Long tune notes
// become hold notes from Medium up, the loudest accents chords from Hard up, and coins fall on
// strong beats of the quietest bars. The same file always gives the same chart.
struct MidiChartLevel {
    double notesPerSecond;    // playable notes a second, first note to last
    double minGapSeconds;     // between any two moments of play
    bool holds;               // long tune notes become hold notes
    bool holdBlocksAllLanes;  // nothing else to play while holding
    double chordShare;        // of the moments, the share that are two lanes at once
};

// The rates of our hand-made charts, per difficulty.
MidiChartLevel MidiChartLevelOf(Menu::LevelDifficulty difficulty);

struct MidiChart {
    Level level;
    std::vector<std::string> log;  // what was chosen: tracks, tempo, rate, holds, chords, coins
    int notes = 0;                 // playable notes (chords count both)
    int holds = 0, chords = 0, coins = 0;
    double notesPerSecond = 0;
    double firstNoteSeconds = 0, lastNoteSeconds = 0;
};

inline constexpr double kMinLaneGapSeconds = 0.12;  // two notes of one lane are never closer
inline constexpr double kLoneSeconds = 0.15;  // a hold's start and a coin have the screen alone

// `audioSeconds` is the length of the song's audio: nothing is charted in its last half second. A
// file without notes, or whose notes are all drums, or without a tune note after the countdown
// and before the audio ends, gives nothing and a message in `error`.
std::optional<MidiChart> MakeMidiChart(const platform::midi::MidiFile& file,
                                       const std::string& slug, Menu::LevelDifficulty difficulty,
                                       double audioSeconds, std::string* error);
