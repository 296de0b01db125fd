#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::backend {

// Drawn width of one line, in the same units as maxWidth.
using MeasureLine = std::function<float(std::string_view line)>;

// The lines a plain text widget draws, top to bottom: the text's own line breaks, and when
// wrapping, breaks between words so that no line is wider than maxWidth (a word wider than that
// keeps a line of its own). Texts come shaped, in visual order, so a line that holds right-to-left
// letters is broken from its right end: its first line must hold the sentence's first words.
std::vector<std::string> BreakLines(std::string_view text, bool wrap, float maxWidth,
                                    const MeasureLine& measure);

// True when the text holds Arabic letters (in their plain or presentation forms).
bool HasRightToLeft(std::string_view utf8);

}  // namespace engine::backend
