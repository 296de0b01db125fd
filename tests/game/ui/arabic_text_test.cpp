/*
 * Checks how the component shapes an Arabic text and writes it into its own label and the first
 * child, which serves as a shadow. The fixture builds a label with a chosen number of children and
 * keeps their text widgets; a test then changes an option, runs one frame and compares the
 * widgets. Options have to be set before that frame, because the text is written during it. The
 * last cases cover the choice of digits and a child without a text widget.
 */
#include "game/ui/arabic_text.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text.h"
#include "platform/arabic/shaper.h"

namespace {

// "نَجْمَة" (star) with its diacritics, shaped: final teh marbuta, medial meem with fatha, medial
// jeem with sukun, initial noon with fatha.
const std::string kStar = "نَجْمَة";
// The letters stand in drawing order from left to right, so the word's last letter comes first and
// each mark follows its letter. Dropping the three marks turns these seven characters into the
// four of kStarBare.
const std::string kStarShaped = "\uFE94\uFEE4\u064E\uFEA0\u0652\uFEE7\u064E";
const std::string kStarBare = "\uFE94\uFEE4\uFEA0\uFEE7";

class ArabicTextTest : public ::testing::Test {
  protected:
    // A label with `children` shadow copies under it, each with its own plain text.
    ArabicText& MakeLabel(int children) {
        // Meant to be called once in a test: own is overwritten and childTexts only grows, so a
        // second label would mix its shadows with the first one's.
        engine::GameObject& label = headless.world().CreateObject("Label");
        own = label.AddComponent<engine::Text>();
        for (int i = 0; i < children; ++i) {
            engine::GameObject& shadow = headless.world().CreateObject("Shadow", &label);
            childTexts.push_back(shadow.AddComponent<engine::Text>());
        }
        auto* arabic = label.AddComponent<ArabicText>();
        arabic->arabicText = kStar;
        return *arabic;
    }

    engine::testing::HeadlessWorld headless;
    engine::Text* own = nullptr;
    std::vector<engine::Text*> childTexts;
};

TEST_F(ArabicTextTest, WritesShapedTextIntoItselfAndItsFirstChild) {
    MakeLabel(2);
    headless.Step();
    EXPECT_EQ(own->text, kStarShaped);
    EXPECT_EQ(childTexts[0]->text, kStarShaped);
    // The second child stays empty, which shows that the text goes to the first child and not to
    // each of them.
    EXPECT_EQ(childTexts[1]->text, "");
}

TEST_F(ArabicTextTest, WithoutTashkeelBothShowTheBareLetters) {
    MakeLabel(1).tash = false;
    headless.Step();
    EXPECT_EQ(own->text, kStarBare);
    EXPECT_EQ(childTexts[0]->text, kStarBare);
}

TEST_F(ArabicTextTest, NotApplyToChildLeavesTheChildAlone) {
    ArabicText& arabic = MakeLabel(1);
    arabic.notApplyToChild = true;
    // A text of its own lets the check tell a child left alone from one that was cleared.
    childTexts[0]->text = "ظل";
    headless.Step();
    EXPECT_EQ(own->text, kStarShaped);
    EXPECT_EQ(childTexts[0]->text, "ظل");
}

TEST_F(ArabicTextTest, WithoutChildrenOnlyItsOwnWidgetIsWritten) {
    MakeLabel(0);
    headless.Step();
    EXPECT_EQ(own->text, kStarShaped);
    EXPECT_FALSE(headless.log().Contains("ArabicText"));
}

TEST_F(ArabicTextTest, NumsChoosesTheDigits) {
    engine::Text* shown[2] = {};
    // The flag doubles as the index: false is 0 and true is 1. Both counters start in the same
    // frame.
    for (bool nums : {true, false}) {
        engine::GameObject& counter = headless.world().CreateObject("Counter");
        shown[nums] = counter.AddComponent<engine::Text>();
        auto* arabic = counter.AddComponent<ArabicText>();
        arabic->arabicText = "125";
        arabic->nums = nums;
    }
    headless.Step();
    // Digits keep their reading order 1, 2, 5, while the letters of a word are turned round.
    EXPECT_EQ(shown[true]->text, "\u0661\u0662\u0665");
    EXPECT_EQ(shown[false]->text, "125");
}

TEST_F(ArabicTextTest, ChildWithoutATextIsReportedNotACrash) {
    engine::GameObject& label = headless.world().CreateObject("Label");
    own = label.AddComponent<engine::Text>();
    headless.world().CreateObject("Decoration", &label);
    label.AddComponent<ArabicText>()->arabicText = kStar;
    headless.Step();
    // The label's own text must still be written although its child cannot take one.
    EXPECT_EQ(own->text, kStarShaped);
    EXPECT_TRUE(headless.log().Contains("\"Decoration\" has no Text"));
}

}  // namespace
