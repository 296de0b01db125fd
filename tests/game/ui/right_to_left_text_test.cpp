#include "game/ui/right_to_left_text.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"

namespace {

class RightToLeftTextTest : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld headless;
};

TEST_F(RightToLeftTextTest, ShowsStoredTextJoinedWithDiacriticsAndArabicIndicDigits) {
    engine::GameObject& title = headless.world().CreateObject("Title");
    auto* widget = title.AddComponent<RightToLeftText>();
    widget->SetText("نَجْمَة 3");
    headless.Step();
    // Drawn as the plain text it is: the number on the left, then the word from its last letter.
    engine::Text* drawn = title.GetComponent<engine::Text>();
    ASSERT_EQ(drawn, widget);
    EXPECT_EQ(drawn->text, "\u0663 \uFE94\uFEE4\u064E\uFEA0\u0652\uFEE7\u064E");
    EXPECT_EQ(widget->GetText(), "نَجْمَة 3");
    EXPECT_EQ(widget->alignment, engine::TextAnchor::MiddleRight);
}

TEST_F(RightToLeftTextTest, TwoLinesKeepTheirOrder) {
    auto* widget = headless.world().CreateObject("Message").AddComponent<RightToLeftText>();
    widget->SetText("لا\nب");
    EXPECT_EQ(widget->text, "\uFEFB\n\uFE8F");
}

TEST_F(RightToLeftTextTest, CopyFromATemplateShowsTheSameTextAndChangesAlone) {
    engine::GameObject& entry = headless.world().CreateTemplate("FriendEntry");
    auto* original = entry.AddComponent<RightToLeftText>();
    original->SetText("بب");
    engine::GameObject& copy = headless.world().Instantiate(entry);
    auto* copied = copy.GetComponent<RightToLeftText>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text, "\uFE90\uFE91");
    EXPECT_EQ(copied->GetText(), "بب");

    copied->SetText("ب");
    EXPECT_EQ(copied->text, "\uFE8F");
    EXPECT_EQ(original->text, "\uFE90\uFE91");
}

}  // namespace
