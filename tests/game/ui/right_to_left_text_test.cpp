/*
 * Checks a text widget that stores text in reading order and draws it as a shaped, left-to-right
 * string. SetText stores the text, GetText gives it back, and layout breaks it to the width of the
 * box before shaping each line on its own. A showing widget lays out inside SetText, a hidden one
 * when it is activated, and a changed box or wrap setting takes effect at the next Step. Widths
 * come from the static hook TextMetrics::lineWidth, which some tests replace.
 */
#include "game/ui/right_to_left_text.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text_metrics.h"
#include "platform/arabic/shaper.h"
#include "platform/arabic/utf8.h"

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
    // Left to right: the digit, a space, then the word from its last letter. Each mark still comes
    // after its own letter, as in FEE4 064E.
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
    // The template is as it was: another copy shows its text.
    auto* another = headless.world().Instantiate(entry).GetComponent<RightToLeftText>();
    EXPECT_EQ(another->text, "\uFE90\uFE91");
    EXPECT_EQ(original->GetText(), "بب");
}

// Keeps the marks and turns digits into Arabic-Indic ones. Tests shape each expected line by
// itself, so a break in the wrong place gives a different string.
std::string Shaped(const std::string& logical) {
    return platform::arabic::Fix(logical, true, true);
}

// A box of a given width in canvas units; every drawn character is 10 units wide.
class WrappedRightToLeftTextTest : public RightToLeftTextTest {
  protected:
    WrappedRightToLeftTextTest() {
        // Counts code points of the shaped line, so a lam-alef ligature counts once and each kept
        // mark counts as a character.
        engine::TextMetrics::lineWidth = [](std::string_view shaped, float, bool) {
            return 10.0f * static_cast<float>(platform::arabic::DecodeUtf8(shaped).size());
        };
    }
    // The hook is static and would outlive the test: later tests would measure with this fake, or
    // call a lambda whose captured counter is gone.
    ~WrappedRightToLeftTextTest() override { engine::TextMetrics::lineWidth = nullptr; }

    RightToLeftText& MakeBox(float width) {
        engine::GameObject& box = headless.world().CreateObject("Description");
        box.transform.size = {width, 200};
        return *box.AddComponent<RightToLeftText>();
    }
};

TEST_F(WrappedRightToLeftTextTest, BreaksInReadingOrderBeforeShaping) {
    // "كسبت 50" is 7 characters; with " عملة" it would be 12.
    RightToLeftText& widget = MakeBox(100);
    // The second line is 10 characters, exactly the 100 units of the box, so a line as wide as its
    // box still fits.
    widget.SetText("كسبت 50 عملة ذهبية");
    EXPECT_EQ(widget.text, Shaped("كسبت 50") + "\n" + Shaped("عملة ذهبية"));
}

TEST_F(WrappedRightToLeftTextTest, LatinWordsStayWithTheirPlaceInTheSentence) {
    // Broken after shaping, from the right of the drawn line, "Game" would come before "Zarvello".
    RightToLeftText& widget = MakeBox(130);
    widget.SetText("العب Zarvello Game دلوقتي");
    EXPECT_EQ(widget.text, Shaped("العب Zarvello") + "\n" + Shaped("Game دلوقتي"));
}

// A hidden text is measured and shaped only once it shows; a showing one at once.
TEST_F(WrappedRightToLeftTextTest, AHiddenTextIsLaidOutWhenItShows) {
    int measured = 0;
    engine::TextMetrics::lineWidth = [&measured](std::string_view shaped, float, bool) {
        ++measured;
        return 10.0f * static_cast<float>(platform::arabic::DecodeUtf8(shaped).size());
    };
    RightToLeftText& widget = MakeBox(100);
    widget.gameObject().SetActive(false);
    widget.SetText("كسبت 50 عملة ذهبية");
    headless.Step();
    EXPECT_EQ(measured, 0);
    EXPECT_EQ(widget.text, "");

    // No Step follows, so showing the widget has to lay out the pending text by itself.
    widget.gameObject().SetActive(true);
    EXPECT_EQ(widget.text, Shaped("كسبت 50") + "\n" + Shaped("عملة ذهبية"));
    EXPECT_GT(measured, 0);
    widget.SetText("عملة");
    EXPECT_EQ(widget.text, Shaped("عملة"));
}

TEST_F(WrappedRightToLeftTextTest, LaysOutAgainWhenTheBoxOrWrappingChanges) {
    RightToLeftText& widget = MakeBox(1000);
    widget.SetText("كسبت 50 عملة ذهبية");
    headless.Step();
    EXPECT_EQ(widget.text, Shaped("كسبت 50 عملة ذهبية"));

    // The 18 characters took 180 of the 1000 units. The size is written directly, without SetText,
    // so the Step has to notice the change.
    widget.transform().size.x = 100;
    headless.Step();
    EXPECT_EQ(widget.text, Shaped("كسبت 50") + "\n" + Shaped("عملة ذهبية"));

    widget.wrap = false;
    headless.Step();
    EXPECT_EQ(widget.text, Shaped("كسبت 50 عملة ذهبية"));
}

TEST_F(RightToLeftTextTest, WithoutTheFontsMeasureLinesAreEstimatedToFit) {
    engine::GameObject& box = headless.world().CreateObject("Description");
    box.transform.size = {300, 200};
    auto* widget = box.AddComponent<RightToLeftText>();
    widget->fontSize = 40;  // 20 units a letter: 15 letters a line
    // Marks take no width: the first line is 12 letters and spaces, but 18 code points with its
    // marks, which would not fit in 15. The next word would make it 19.
    widget->SetText("الحَيَاة بِتِرْجَع لِوَحْدَهَا كُلّ 30 دَقِيقَة");
    EXPECT_EQ(widget->text,
              Shaped("الحَيَاة بِتِرْجَع") + "\n" + Shaped("لِوَحْدَهَا كُلّ 30") + "\n" + Shaped("دَقِيقَة"));
}

}  // namespace
