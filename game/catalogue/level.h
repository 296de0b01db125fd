#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/fields.h"

// One song's chart. Position i of the three lists together is entry i, one MIDI note, and the
// entries stand in order of time.
//
// Note numbers: 60 is a countdown marker, 65/67/69/71 are playable notes (they make the song's note
// count); each lane takes the notes and coins of its own two numbers, and any other number is
// ignored during play.
struct Level {
    std::string slug;
    std::vector<int32_t> noteNumbers;  // 0..127
    std::vector<double>
        timeStamps;  // seconds from the start of the audio, when the note reaches the hit line
    std::vector<double>
        lengths;  // ten times the note's duration in seconds; negative marks a hold note

    ZV_FIELDS(slug, noteNumbers, timeStamps, lengths)
};

// The chart document: compact JSON, the keys in field order.
std::string WriteLevelJson(const Level& level);

// Reads a chart document. Text that is not JSON, a value of the wrong type, lists of unequal length
// or a note number outside 0-127 are refused: returns false, sets `error`, and leaves `out`
// unchanged.
bool ReadLevelJson(std::string_view text, Level& out, std::string* error = nullptr);
// The same for a string: the room its capacity leaves after the text spares the reader a copy.
bool ReadLevelJson(const std::string& text, Level& out, std::string* error = nullptr);
bool ReadLevelJson(const char* text, Level& out, std::string* error = nullptr);
