#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Text that comes from outside the game (a social network's names, the update document) is shown
// in boxes made for a few words, and some of it is kept in the save file: it is bounded before it
// is shown or kept. Broken UTF-8 becomes U+FFFD. Line breaks and tabs become spaces, other control
// and direction-override characters (which draw as boxes or reorder what follows) are removed,
// runs of spaces become one and the ends are trimmed. What is longer than `mostLetters` letters
// (code points) ends there with "…".
std::string BoundedText(std::string_view text, size_t mostLetters);

// A name: a first name or a friend's, at most this many letters.
inline constexpr size_t kMostNameLetters = 40;
