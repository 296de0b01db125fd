#include "engine/backend/text_lines.h"

#include <algorithm>

namespace engine::backend {
namespace {

constexpr float kWidthTolerance = 1.03f;

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string Join(const std::vector<std::string_view>& words, size_t from, size_t to) {
    std::string line;
    for (size_t i = from; i < to; ++i) {
        if (i > from) line += ' ';
        line += words[i];
    }
    return line;
}

// Greedy filling, from the left end (left-to-right lines) or from the right end.
void Wrap(std::string_view line, float maxWidth, const MeasureLine& measure,
          std::vector<std::string>& out) {
    // Lines a widget broke itself were measured at another size, where hinting rounds the glyphs a
    // little differently: that much is no reason to break them again.
    maxWidth *= kWidthTolerance;
    if (measure(line) <= maxWidth) {
        out.emplace_back(line);
        return;
    }
    const std::vector<std::string_view> words = Split(line, ' ');
    const bool fromRight = HasRightToLeft(line);
    const size_t n = words.size();
    size_t done = 0;  // words already placed, counted from the end that fills first
    while (done < n) {
        size_t take = 1;
        while (done + take < n) {
            const size_t from = fromRight ? n - done - take - 1 : done;
            const size_t to = fromRight ? n - done : done + take + 1;
            if (measure(Join(words, from, to)) > maxWidth) break;
            ++take;
        }
        const size_t from = fromRight ? n - done - take : done;
        out.push_back(Join(words, from, from + take));
        done += take;
    }
}

}  // namespace

bool HasRightToLeft(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // U+0600..U+07BF are two-byte sequences led by 0xD8..0xDE; U+FB50..U+FEFF three-byte ones
        // led by 0xEF 0xAD..0xBB.
        if (c >= 0xD8 && c <= 0xDE) return true;
        if (c == 0xEF && i + 1 < s.size()) {
            const unsigned char d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0xAD && d <= 0xBB) return true;
        }
    }
    return false;
}

std::vector<std::string> BreakLines(std::string_view text, bool wrap, float maxWidth,
                                    const MeasureLine& measure) {
    std::vector<std::string> lines;
    for (std::string_view line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (wrap && maxWidth > 0)
            Wrap(line, maxWidth, measure, lines);
        else
            lines.emplace_back(line);
    }
    return lines;
}

}  // namespace engine::backend
