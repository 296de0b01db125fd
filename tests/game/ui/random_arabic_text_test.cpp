/*
 * Checks a component that picks one text and one colour gradient from its lists and hands them to
 * the RightToLeftText on the same object. MakeCheer builds such an object and fills the lists
 * before the first Step, which is when the choice takes effect. The tests then read the widget for
 * what was chosen, and the world's log for what was reported when there was nothing to choose from
 * or no widget to write to.
 */
#include "game/ui/random_arabic_text.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "game/ui/right_to_left_text.h"
#include "platform/arabic/shaper.h"

namespace {

const std::vector<std::string> kCheers = {"عاش!", "جامد", "كمّل يا بطل"};
const std::vector<engine::ColorGradient> kGradients = {
    engine::ColorGradient::Vertical(engine::Color::Rgb(255, 215, 0),
                                    engine::Color::Rgb(255, 140, 0)),
    engine::ColorGradient::Vertical(engine::Color::Rgb(0, 200, 255),
                                    engine::Color::Rgb(120, 0, 255)),
};

class RandomArabicTextTest : public ::testing::Test {
  protected:
    // The widget is returned by reference while its object belongs to the fixture's world, so it
    // is valid only within the test. The object's name, "Cheer", is what the log check for empty
    // lists looks for.
    RightToLeftText& MakeCheer(std::vector<std::string> texts,
                               std::vector<engine::ColorGradient> gradients) {
        engine::GameObject& obj = headless.world().CreateObject("Cheer");
        auto* widget = obj.AddComponent<RightToLeftText>();
        auto* random = obj.AddComponent<RandomArabicText>();
        random->arabicText = std::move(texts);
        random->gradiants = std::move(gradients);
        return *widget;
    }

    engine::testing::HeadlessWorld headless;
};

TEST_F(RandomArabicTextTest, EveryTextAndGradientCanBeDrawn) {
    std::vector<RightToLeftText*> widgets;
    // With an even draw, 200 widgets make it practically impossible to miss one of three texts or
    // two gradients, so no fixed seed is needed.
    for (int i = 0; i < 200; ++i) widgets.push_back(&MakeCheer(kCheers, kGradients));
    headless.Step();
    std::map<std::string, int> texts;
    std::set<size_t> gradients;
    for (RightToLeftText* widget : widgets) {
        // Written as stored; the widget shapes it itself.
        ++texts[widget->GetText()];
        EXPECT_EQ(widget->text, platform::arabic::Fix(widget->GetText(), true, true));
        ASSERT_TRUE(widget->colorGradientPreset.has_value());
        for (size_t g = 0; g < kGradients.size(); ++g) {
            if (*widget->colorGradientPreset == kGradients[g]) gradients.insert(g);
        }
    }
    // The size is checked before texts is indexed below, because operator[] would add a missing
    // cheer with a count of 0. Three distinct texts that each occur also rule out a text from
    // outside the list.
    ASSERT_EQ(texts.size(), kCheers.size());
    for (const std::string& cheer : kCheers) EXPECT_GT(texts[cheer], 0) << cheer;
    EXPECT_EQ(gradients.size(), kGradients.size());
}

TEST_F(RandomArabicTextTest, SingleChoiceIsAlwaysTaken) {
    RightToLeftText& widget = MakeCheer({"برافو"}, {kGradients[1]});
    headless.Step();
    EXPECT_EQ(widget.GetText(), "برافو");
    EXPECT_EQ(widget.colorGradientPreset, kGradients[1]);
}

TEST_F(RandomArabicTextTest, EmptyListsLeaveTheWidgetAsItWas) {
    RightToLeftText& widget = MakeCheer({}, {});
    // Set before the first Step, so the old text is already there when the component finds its
    // lists empty.
    widget.SetText("قديم");
    headless.Step();
    EXPECT_EQ(widget.GetText(), "قديم");
    EXPECT_FALSE(widget.colorGradientPreset.has_value());
    EXPECT_TRUE(headless.log().Contains("\"Cheer\" has no texts"));
}

TEST_F(RandomArabicTextTest, WithoutARightToLeftTextItIsReportedNotACrash) {
    engine::GameObject& obj = headless.world().CreateObject("Bare");
    obj.AddComponent<RandomArabicText>()->arabicText = kCheers;
    headless.Step();
    EXPECT_TRUE(headless.log().Contains("\"Bare\" has no RightToLeftText"));
}

}  // namespace
