#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/midi/note.h"
#include "platform/midi/tempo_map.h"

namespace platform::midi {

// A channel message (note on/off, control change, program change, ...) at its absolute tick.
struct ChannelEvent {
    int64_t tick = 0;
    uint8_t status = 0;  // message kind in the high nibble, channel in the low one
    uint8_t data1 = 0;
    uint8_t data2 = 0;  // 0 for the one-data-byte messages

    int channel() const { return status & 0x0F; }
    int kind() const { return status & 0xF0; }
};

// A time-signature event: from `tick` on, a bar holds `numerator` notes of 1/`denominator`.
struct TimeSignature {
    int64_t tick = 0;
    int numerator = 4;
    int denominator = 4;
};

struct Track {
    std::string name;                  // its first track-name event, "" without one
    std::vector<ChannelEvent> events;  // in file order, ticks never falling
    std::vector<TempoChange> tempoChanges;
    std::vector<TimeSignature> timeSignatures;
};

// A Standard MIDI File of format 0 or 1 with a ticks-per-quarter-note time division. Reading keeps
// the channel messages, the set-tempo and time-signature events and track names; other meta events
// and system-exclusive messages are skipped by their declared lengths.
class MidiFile {
  public:
    // A file that is not a Standard MIDI File, is truncated, or uses a variant we do not read gives
    // no file and a message in `error` saying where the reading stopped.
    static std::optional<MidiFile> Read(const std::string& path, std::string* error = nullptr);
    static std::optional<MidiFile> ReadBytes(std::span<const uint8_t> bytes,
                                             std::string* error = nullptr);

    int format() const { return format_; }
    int ticksPerQuarterNote() const { return ticksPerQuarterNote_; }
    const std::vector<Track>& tracks() const { return tracks_; }

    // Every note of every track and channel, by start tick (ties keep track order, then file
    // order). A note-on is closed by the next note-off (or note-on with velocity 0) of the same
    // number on the same channel of its track; overlapping notes of one number close first-in
    // first-out. A note-on never closed before its track ends is not a note and is left out.
    std::vector<Note> GetNotes() const;
    TempoMap GetTempoMap() const;

  private:
    friend class FileParser;
    int format_ = 0;
    int ticksPerQuarterNote_ = 480;
    std::vector<Track> tracks_;
};

}  // namespace platform::midi
