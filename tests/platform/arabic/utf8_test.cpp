/*
 * Checks conversion between UTF-8 bytes and code points in both directions. Decoding runs from a
 * table of named byte sequences, and encoding is tested with a round trip and with values that
 * have no UTF-8 form. Bad input yields U+FFFD in either direction instead of an error.
 */
#include "platform/arabic/utf8.h"

#include <gtest/gtest.h>

namespace platform::arabic {
namespace {

struct DecodeCase {
    const char* name;
    // A std::string rather than a C string, so that a case can hold a zero byte; such a case must
    // pass its length explicitly.
    std::string bytes;
    std::u32string codePoints;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, DecodesOrReplaces) {
    EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().codePoints);
}

// One U+FFFD per maximal invalid subsequence, then decoding resumes at the byte that broke it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    testing::Values(DecodeCase{"AllLengths", "a\u00E9\u0628\U0001F3B5", U"a\u00E9\u0628\U0001F3B5"},
                    DecodeCase{"TruncatedAtEnd", "\xE2\x82", U"\uFFFD"},
                    DecodeCase{"TruncatedBeforeAscii", "\xE2\x82Z", U"\uFFFDZ"},
                    DecodeCase{"StrayContinuation", "\x80z", U"\uFFFDz"},
                    DecodeCase{"OverlongTwoBytes", "\xC0\x80", U"\uFFFD\uFFFD"},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"PastLastCodePoint", "\xF4\x90\x80\x80",
                               U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"EmbeddedNul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(EncodeUtf8Test, RoundTripsAndReplacesWhatCannotBeEncoded) {
    EXPECT_EQ(EncodeUtf8(U"a\u00E9\u0628\U0001F3B5"), "a\u00E9\u0628\U0001F3B5");
    // A surrogate and a value above U+10FFFF cannot be written as escapes in a literal, so the
    // string is built from numbers. Each becomes one U+FFFD.
    EXPECT_EQ(EncodeUtf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}), "\uFFFD\uFFFD");
}

}  // namespace
}  // namespace platform::arabic
