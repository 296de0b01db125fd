#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "game/catalogue/level.h"

// Charts are read on every song start and the long ones hold tens of thousands of numbers, so
// they go through simdjson's on-demand reader, which fills the lists straight from the text;
// messages, and the path they name, are only put together once something is wrong.
//
// The on-demand reader is built for the instruction set the compiler targets, so it is built twice
// and the AVX2 build is taken on machines that have it (nearly every x86-64 of the last decade).
// The AVX2 build is sealed (game/catalogue/CMakeLists.txt): nothing but avx2::Read leaves it. It
// exists only for x86-64 targets; elsewhere Read is the portable build.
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

// The build Read uses: "avx2" or "portable".
const char* ActiveName();

namespace portable {
bool Read(std::string_view text, size_t readable, Level& level, BadNote& badNote,
          std::string& error);
}
namespace avx2 {
bool Read(std::string_view text, size_t readable, Level& level, BadNote& badNote,
          std::string& error);
}

}  // namespace chart_reader
