// The MIDI reader and its tempo map: any bytes give a file or a message, and a file's notes come in
// order of time, lie within its tracks and convert to metric time that never runs backwards.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/midi/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto file = platform::midi::MidiFile::ReadBytes(std::span(data, size), &error);
    if (!file) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    const auto notes = file->GetNotes();
    const platform::midi::TempoMap tempo = file->GetTempoMap();
    int64_t lastTick = 0;
    int64_t lastMicroseconds = 0;
    for (const auto& note : notes) {
        FUZZ_CHECK(note.noteNumber >= 0 && note.noteNumber <= 127, "note number in range");
        FUZZ_CHECK(note.channel >= 0 && note.channel <= 15, "channel in range");
        FUZZ_CHECK(note.velocity >= 1 && note.velocity <= 127, "a note-on has a velocity");
        FUZZ_CHECK(note.length >= 0, "lengths are not negative");
        FUZZ_CHECK(note.track >= 0 && static_cast<size_t>(note.track) < file->tracks().size(),
                   "a note belongs to a track");
        FUZZ_CHECK(note.time >= lastTick, "notes by start tick");
        const int64_t start = tempo.ToMetric(note.time).totalMicroseconds;
        FUZZ_CHECK(start >= lastMicroseconds, "metric time never runs backwards");
        FUZZ_CHECK(tempo.ToMetric(note.time) == tempo.ToMetric(note.time),
                   "the same tick, the same time");
        lastTick = note.time;
        lastMicroseconds = start;
    }
    int64_t lastChange = -1;
    for (const auto& change : tempo.changes()) {
        FUZZ_CHECK(change.tick > lastChange, "one tempo change per tick, sorted");
        lastChange = change.tick;
    }
    return 0;
}
