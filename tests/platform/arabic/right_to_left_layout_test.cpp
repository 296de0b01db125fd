/*
 * Checks how a logical text is split into lines that are then shaped one by one. Each call passes
 * a maximum width and a measuring function, and the result is compared with Fix applied to the
 * expected piece of each line.
 */
#include "platform/arabic/right_to_left_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/arabic/shaper.h"
#include "platform/arabic/utf8.h"

namespace platform::arabic {
namespace {

using testing::ElementsAre;

// Every drawn character one unit wide: enough to tell where the lines break.
float CountCharacters(std::string_view shaped) {
    // Counts code points, not bytes, since an Arabic letter takes two or three bytes in UTF-8.
    return static_cast<float>(DecodeUtf8(shaped).size());
}

TEST(LayoutRightToLeftTest, ShortTextIsOneShapedLine) {
    EXPECT_THAT(LayoutRightToLeft("سلام 125", 100.0f, CountCharacters),
                ElementsAre(Fix("سلام 125", true, true)));
}

TEST(LayoutRightToLeftTest, BreaksBetweenWordsInReadingOrder) {
    // Ten characters fit: "كسبت 50" (7) fits, adding " عملة" (12) does not.
    EXPECT_THAT(LayoutRightToLeft("كسبت 50 عملة ذهبية", 10.0f, CountCharacters),
                ElementsAre(Fix("كسبت 50", true, true), Fix("عملة ذهبية", true, true)));
}

TEST(LayoutRightToLeftTest, KeepsTextLineBreaksAndDigitsChoice) {
    // A width of 0 turns wrapping off, so only the newline splits the text.
    EXPECT_THAT(LayoutRightToLeft("مرحلة 1\nبب", 0.0f, CountCharacters, false),
                ElementsAre(Fix("مرحلة 1", true, false), Fix("بب", true, false)));
}

TEST(LayoutRightToLeftTest, WordWiderThanTheLineIsNotCut) {
    // The middle word is 6 wide against a limit of 3, so it gets a line to itself and its
    // neighbours are not joined to it.
    EXPECT_THAT(LayoutRightToLeft("ب مستحيل ب", 3.0f, CountCharacters),
                ElementsAre(Fix("ب", true, true), Fix("مستحيل", true, true), Fix("ب", true, true)));
}

}  // namespace
}  // namespace platform::arabic
