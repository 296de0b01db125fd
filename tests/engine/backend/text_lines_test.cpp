#include "engine/backend/text_lines.h"

#include <gtest/gtest.h>

namespace {

using engine::backend::BreakLines;

// Each byte is one unit wide, so widths are easy to read.
float Bytes(std::string_view s) { return static_cast<float>(s.size()); }

TEST(TextLinesTest, BreaksAtLineBreaksAndBetweenWords) {
    struct Case {
        const char* name;
        std::string text;
        bool wrap;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"fits", "one two", true, 20, {"one two"}},
        {"own line breaks", "one\ntwo\r\nthree", false, 0, {"one", "two", "three"}},
        {"no wrapping asked", "one two three", false, 5, {"one two three"}},
        {"left to right fills from the left",
         "one two three four",
         true,
         9,
         {"one two", "three", "four"}},
        {"a word wider than the line keeps its own",
         "a enormousword b",
         true,
         5,
         {"a", "enormousword", "b"}},
        // Shaped Arabic is in visual order: the sentence starts at the right end, so the first
        // line takes the rightmost words (each letter here is three bytes wide).
        {"right to left fills from the right",
         "\uFE8D \uFEE1\uFEE1 \uFE8D\uFE8D",
         true,
         10,
         {"\uFE8D\uFE8D", "\uFE8D \uFEE1\uFEE1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreakLines(c.text, c.wrap, c.width, Bytes), c.lines);
    }
}

}  // namespace
