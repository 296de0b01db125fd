// The browser's library lacks the floating-point std::to_chars and std::from_chars; the fallbacks
// that stand in for them there must write and read exactly what the standard's do here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/compat/bit_cast.h"
#include "engine/compat/charconv.h"

namespace {

using engine::compat_detail::ReadNumber;
using engine::compat_detail::ShortestText;

// The returned ptr marks the end of the text, as to_chars writes no terminator. 64 bytes are
// ample: the shortest form of a double takes at most 24 characters.
template <class F>
std::string Standard(F v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
// The last argument says that the value is a float. It matters because 0.1f must come out as 0.1,
// though the same value as a double needs 0.10000000149011612.
template <class F>
std::string Fallback(F v) {
    char buf[64];
    return std::string(buf, ShortestText(buf, buf + sizeof buf, v, sizeof(F) == 4).ptr);
}

TEST(CompatTest, ShortestTextIsTheStandardOne) {
    // The standard takes the shorter of plain and exponent notation, so 100 stays 100 while 0.0001
    // becomes 1e-04. The list has values on both sides of that switch, negative zero and the
    // smallest and largest doubles.
    const double doubles[] = {
        0.0,          -0.0,      1.0,    100.0, 120.0,  0.1,    0.3,
        1.0 / 3.0,    2.0 / 3.0, 1234.5, 1e-5,  1.5e-5, 0.0001, 123456789.0,
        1e16,         1e20,      1e21,   1e22,  -7.25,  5e-324, std::numeric_limits<double>::max(),
        6.02214076e23};
    for (double v : doubles) EXPECT_EQ(Fallback(v), Standard(v)) << v;
    const float floats[] = {0.0f,  1.0f,        100.0f, 120.5f,  0.1f,  0.25f,
                            0.37f, 1.0f / 3.0f, 99.99f, 3.4e38f, 1e-7f, 16777216.0f};
    for (float v : floats) EXPECT_EQ(Fallback(v), Standard(v)) << v;
    // 1234 needs four characters. A buffer of three must give an error, not a shortened number.
    char small[3];
    EXPECT_EQ(ShortestText(small, small + sizeof small, 1234.0, false).ec,
              std::errc::value_too_large);
}

TEST(CompatTest, ReadNumberAcceptsWhatTheStandardOneDoes) {
    // Reading stops at the first character that does not fit, so "0x10" gives 0 after one
    // character. Leading spaces and a plus sign are refused, as from_chars refuses them.
    const struct {
        const char* text;
        bool ok;
        size_t used;  // characters read
        double value;
    } cases[] = {
        {"2.5", true, 3, 2.5}, {"-0.75s", true, 5, -0.75}, {"1e3", true, 3, 1000},
        {".5", true, 2, 0.5},  {"7", true, 1, 7},          {"0x10", true, 1, 0},
        {" 1", false, 0, 0},   {"+1", false, 0, 0},        {"", false, 0, 0},
        {"-", false, 0, 0},    {"abc", false, 0, 0},       {"1e999", false, 5, 0},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        double fallback = -1, standard = -1;
        const auto f = ReadNumber(text.data(), text.data() + text.size(), fallback, false);
        const auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
        EXPECT_EQ(f.ec == std::errc(), c.ok) << text;
        EXPECT_EQ(f.ec, s.ec) << text;
        // A number out of range is still read to its end: "1e999" fails but uses 5 characters. For
        // text that is no number, the position is not checked.
        if (c.ok || f.ec == std::errc::result_out_of_range) {
            EXPECT_EQ(f.ptr - text.data(), c.used) << text;
        }
        if (c.ok) {
            EXPECT_EQ(fallback, standard) << text;
        }
    }
    // The bytes after the number are not read, even where a terminated string would go on.
    const std::string digits = "12345";
    double v = 0;
    EXPECT_EQ(ReadNumber(digits.data(), digits.data() + 2, v, false).ptr, digits.data() + 2);
    EXPECT_EQ(v, 12);
}

TEST(CompatTest, BitCastKeepsTheBits) {
    // Also shows that the cast works at compile time. 1.0f has the biased exponent 127 and no
    // fraction bits, and 127 shifted left by 23 is 0x3f800000.
    static_assert(engine::bit_cast<uint32_t>(1.0f) == 0x3f800000u);
    EXPECT_EQ(engine::bit_cast<double>(engine::bit_cast<uint64_t>(-2.5)), -2.5);
}

}  // namespace
