#pragma once
#include <cstdint>

namespace platform::midi {

// One sounded note: from its note-on to the note-off that closes it.
struct Note {
    int noteNumber = 0;  // 0..127
    int channel = 0;     // 0..15
    int velocity = 0;    // of the note-on, 1..127
    int64_t time = 0;    // start, in ticks
    int64_t length = 0;  // in ticks, 0 or more
    int track = 0;       // index of the track it was found in

    friend bool operator==(const Note&, const Note&) = default;
};

}  // namespace platform::midi
