#pragma once
#include <string>
#include <string_view>

namespace platform::arabic {

// Turns Arabic text in reading order into the string a plain left-to-right text widget must draw
// for it to read correctly: every Arabic letter in its contextual presentation form (isolated,
// initial, medial, final; lam-alef as one ligature) and every character in visual order, the
// paragraph always right to left. Latin words and numbers inside keep their own direction.
//
// showTashkeel false removes the diacritics; true keeps each on its letter (placed after the letter
// in the result, where a left-to-right renderer expects a combining mark). useHinduNumbers true
// writes the digits 0-9 as U+0660-U+0669. A text with line breaks is shaped line by line and its
// lines keep their order. Bytes that are not valid UTF-8 come out as U+FFFD.
//
// Keeps no state between calls.
std::string Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers);

// The Arabic combining marks (harakat, tanween, shadda, sukun, dagger alef, Quranic marks) that
// Fix removes when diacritics are not shown.
bool IsTashkeel(char32_t codePoint);

}  // namespace platform::arabic
