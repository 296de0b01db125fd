#include "platform/arabic/right_to_left_layout.h"

#include "platform/arabic/shaper.h"

namespace platform::arabic {
namespace {

void BreakParagraph(std::string_view paragraph, float maxWidth, const MeasureShapedLine& measure,
                    bool useHinduNumbers, std::vector<std::string>& lines) {
    auto shape = [&](std::string_view logical) { return Fix(logical, true, useHinduNumbers); };
    if (maxWidth <= 0.0f) {
        lines.push_back(shape(paragraph));
        return;
    }
    // Greedy, word by word, measuring the shaped candidate: a word's width depends on its joined
    // forms, so it cannot be measured from the logical letters.
    size_t lineStart = 0;
    bool lineHasWord = false;
    std::string lineShaped;
    for (size_t pos = 0; pos <= paragraph.size();) {
        size_t wordEnd = paragraph.find(' ', pos);
        if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
        std::string candidate = shape(paragraph.substr(lineStart, wordEnd - lineStart));
        if (!lineHasWord || measure(candidate) <= maxWidth) {
            lineShaped = std::move(candidate);
            lineHasWord = true;
        } else {
            lines.push_back(std::move(lineShaped));
            // The space at the break is drawn on neither line.
            lineStart = pos;
            lineShaped = shape(paragraph.substr(pos, wordEnd - pos));
        }
        pos = wordEnd + 1;
    }
    lines.push_back(std::move(lineShaped));
}

}  // namespace

std::vector<std::string> LayoutRightToLeft(std::string_view text, float maxWidth,
                                           const MeasureShapedLine& measure, bool useHinduNumbers) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        BreakParagraph(text.substr(start, end == std::string_view::npos ? end : end - start),
                       maxWidth, measure, useHinduNumbers, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace platform::arabic
