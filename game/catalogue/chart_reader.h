#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "game/catalogue/level.h"

// Charts are read on every song start and the long ones hold tens of thousands of numbers, so
// they go through simdjson's on-demand reader, which fills the lists straight from the text;
// messages, and the path they name, are only put together once something is wrong.

namespace chart_reader {

// The first note number outside 0-127, as its text. The caller reports it after the lists are
// known to line up, as unequal lists are the graver fault.
struct BadNote {
    bool found = false;
    size_t index = 0;
    std::string text;
};

// Reads the fields present in `text` into `level`. On failure returns false with a message in
// `error` ("not valid JSON", "timeStamps[3]: expected a number"). `readable` is how many bytes
// from text.data() may be read, at least text.size(): the reader looks a little past the end of
// what it reads, and with that much room to spare it reads the text where it lies instead of
// copying it first.
bool Read(std::string_view text, size_t readable, Level& level, BadNote& badNote,
          std::string& error);

}  // namespace chart_reader
