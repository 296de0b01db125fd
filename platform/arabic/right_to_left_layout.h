#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::arabic {

// Drawn width of one already shaped line, in the widget's own units.
using MeasureShapedLine = std::function<float(std::string_view shapedLine)>;

// The text side of the right-to-left text widget: it takes text in reading order, as stored, and
// gives the lines to draw, top to bottom, each shaped and in visual order, for the widget to align
// to its right edge. Lines break at the text's own line breaks and, when maxWidth is positive,
// between words so that no line is wider than maxWidth; a single word wider than that keeps a line
// of its own rather than being cut, since cutting would change how its letters join.
//
// Breaking happens in reading order, before shaping: shaping a whole paragraph and then cutting it
// would put the end of the sentence on the first line.
std::vector<std::string> LayoutRightToLeft(std::string_view text, float maxWidth,
                                           const MeasureShapedLine& measure,
                                           bool useHinduNumbers = true);

}  // namespace platform::arabic
