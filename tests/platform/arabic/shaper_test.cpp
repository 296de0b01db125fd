#include "platform/arabic/shaper.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::arabic {
namespace {

struct FixCase {
    const char* name;
    std::string logical;
    bool showTashkeel;
    bool useHinduNumbers;
    std::string visual;  // what a left-to-right widget must draw, left to right
};

void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

class FixTest : public testing::TestWithParam<FixCase> {};

TEST_P(FixTest, GivesTheDisplayString) {
    const FixCase& c = GetParam();
    EXPECT_EQ(Fix(c.logical, c.showTashkeel, c.useHinduNumbers), c.visual);
}

// Expected strings name each presentation form by its code point, leftmost first: the right-to-left
// reading order is reversed, so the first letter read is the last one written.
INSTANTIATE_TEST_SUITE_P(
    Shaping, FixTest,
    testing::Values(
        FixCase{"Isolated", "ب", true, true, "\uFE8F"},
        FixCase{"InitialAndFinal", "بب", true, true, "\uFE90\uFE91"},
        FixCase{"Medial", "ببب", true, true, "\uFE90\uFE92\uFE91"},
        // Alef does not join to the letter after it, so the lam that follows starts anew.
        FixCase{"NonJoiningAlefBreaksTheWord", "ألف", true, true, "\uFED2\uFEDF\uFE83"},
        FixCase{"LamAlefIsolated", "لا", true, true, "\uFEFB"},
        FixCase{"LamAlefFinalInsideAWord", "سلام", true, true, "\uFEE1\uFEFC\uFEB3"},
        FixCase{"LamAlefWithHamza", "لأ", true, true, "\uFEF7"},
        // A vowelled lam still joins its alef; the marks sit on the ligature.
        FixCase{"VowelledLamAlefStaysOneLigature", "لًّا", true, true, "\uFEFB\u064B\u0651"},
        FixCase{"VowelledWordWithLamAlef", "سَلَام", true, true, "\uFEE1\uFEFC\u064E\uFEB3\u064E"},
        FixCase{"VowelledLamAlefWithoutMarks", "أَهْلاً", false, true, "\uFEFC\uFEEB\uFE83"},
        FixCase{"VowelledLamBeforeAnotherLetter", "لَب", true, true, "\uFE90\uFEDF\u064E"},
        FixCase{"ScoreInArabicIndicDigits", "125", true, true, "\u0661\u0662\u0665"},
        FixCase{"ScoreInEuropeanDigits", "125", true, false, "125"},
        // The number stays in its own left-to-right order at the end of the right-to-left line.
        FixCase{"NumberAfterWord", "النتيجة 125", true, true,
                "\u0661\u0662\u0665 \uFE94\uFEA0\uFEF4\uFE98\uFEE8\uFEDF\uFE8D"},
        FixCase{"TwoNumbersInOneSentence", "لعبة 3 من 10", true, true,
                "\u0661\u0660 \uFEE6\uFEE3 \u0663 \uFE94\uFE92\uFECC\uFEDF"},
        FixCase{"TimerKeepsItsOrder", "الوقت 02:30", true, true,
                "\u0660\u0662:\u0663\u0660 \uFE96\uFED7\uFEEE\uFEDF\uFE8D"},
        // Read from the right: the number, then the percent sign, as Arabic writes it.
        FixCase{"PercentAfterTheNumber", "خصم 50%", true, true, "%\u0665\u0660 \uFEE2\uFEBC\uFEA7"},
        FixCase{"DiacriticsFollowTheirLetters", "بَيْت", true, true,
                "\uFE96\uFEF4\u0652\uFE91\u064E"},
        FixCase{"DiacriticsRemoved", "بَيْت", false, true, "\uFE96\uFEF4\uFE91"},
        FixCase{"ShaddaAndKasraRemoved", "قِطَّة", false, true, "\uFE94\uFEC4\uFED7"},
        FixCase{"TwoLinesKeepTheirOrder", "سلام\nب", true, true, "\uFEE1\uFEFC\uFEB3\n\uFE8F"},
        FixCase{"EmptyLineKept", "ب\n\nب", true, true, "\uFE8F\n\n\uFE8F"},
        FixCase{"CarriageReturnStaysAtLineEnd", "a\r\nب", true, true, "a\r\n\uFE8F"},
        // A paragraph opening with a Latin word is still right to left: the name ends up on the
        // right, where the reader starts.
        FixCase{"LatinFirstStillRightToLeft", "Zarvello هيه", true, true,
                "\uFEEA\uFEF4\uFEEB Zarvello"},
        FixCase{"LatinWordInsideArabic", "العب Zarvello دلوقتي", true, true,
                "\uFEF2\uFE98\uFED7\uFEEE\uFEDF\uFEA9 Zarvello \uFE90\uFECC\uFEDF\uFE8D"},
        FixCase{"ArabicCommaAndExclamation", "مرحبا، Zarvello!", true, true,
                "!Zarvello \u060C\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        FixCase{"BracketsMirrored", "(ب)", true, true, "(\uFE8F)"},
        FixCase{"DirectionalMarkDropped", "ب\u200Fب", true, true, "\uFE90\uFE91"},
        FixCase{"FillerInInputDropped", "\uFEFFب", true, true, "\uFE8F"},
        FixCase{"TruncatedSequenceReplaced", "ب\xD8", true, true, "\uFFFD\uFE8F"},
        FixCase{"StrayByteReplaced", "\xFFب", true, true, "\uFE8F\uFFFD"},
        FixCase{"Empty", "", true, true, ""}),
    [](const testing::TestParamInfo<FixCase>& info) { return std::string(info.param.name); });

TEST(FixTest, LamAlefLeavesNoFillerBehind) {
    const std::string shaped = Fix("السلام عليكم", true, true);
    EXPECT_EQ(shaped.find("\uFEFF"), std::string::npos) << shaped;
}

TEST(TashkeelTest, MarksAreTashkeelAndLettersAreNot) {
    for (char32_t mark : {U'\u064B', U'\u064E', U'\u0650', U'\u0651', U'\u0652', U'\u0670'}) {
        EXPECT_TRUE(IsTashkeel(mark)) << std::hex << static_cast<unsigned>(mark);
    }
    for (char32_t letter : {U'\u0627', U'\u0628', U'\u0640', U'\u0660', U'a'}) {
        EXPECT_FALSE(IsTashkeel(letter)) << std::hex << static_cast<unsigned>(letter);
    }
}

}  // namespace
}  // namespace platform::arabic
