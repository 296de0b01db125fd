/*
 * Runs the slogan animation in a headless world, with short times so that many cycles pass
 * quickly. A small helper builds each of the two lines with its nested echoes; the test wires them
 * to the component, switches it on and steps the clock. It first looks at the resting positions
 * after the slide in, then follows the texts over many cycles. The slogans are drawn at random, so
 * the checks accept either one but require the two lines and their echoes to agree.
 */
#include "game/ui/animated_branding.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/testing/headless_world.h"
#include "engine/ui/text.h"
#include "platform/arabic/shaper.h"

namespace {

// A line with its five nested echo layers, each a text.
engine::GameObject& Line(engine::World& w, const char* name, engine::GameObject& parent) {
    engine::GameObject& line = w.CreateObject(name, &parent);
    line.AddComponent<engine::Text>()->text = "أول";
    engine::GameObject* at = &line;
    for (int i = 0; i < 5; ++i) {
        // Each echo becomes the parent of the next, so the fifth lies five levels below the line
        // and is not its sibling.
        at = &w.CreateObject("Echo", at);
        at->AddComponent<engine::Text>()->text = "أول";
    }
    return line;
}

TEST(AnimatedBrandingTest, EachCycleSlidesInAndWritesTheNextSloganIntoEveryLayer) {
    engine::testing::HeadlessWorld headless;
    engine::World& w = headless.world();
    engine::GameObject& root = w.CreateObject("Branding");
    // The root stays inactive while the fields are filled, so the component does not start with
    // them empty. Switching it on below finds the echo layers at once.
    root.SetActive(false);
    engine::GameObject& top = Line(w, "Top", root);
    engine::GameObject& bottom = Line(w, "Bottom", root);
    engine::GameObject& shine = w.CreateObject("Shine", &root);
    auto* planet = shine.AddComponent<engine::Image>();
    auto* b = root.AddComponent<AnimatedBranding>();
    b->one = {"العب", "اكسب ٣ نجوم"};
    b->two = {"على المزيكا", "في كل أغنية"};
    b->colors = {engine::Color::Rgb(255, 0, 0), engine::Color::Rgb(0, 255, 0)};
    b->text1Obj = &top;
    b->text2Obj = &bottom;
    b->shine = &shine;
    b->stay = 0.5f;
    b->durationUp = b->durationDown = b->durationPlanet = 0.2f;
    b->refresh = 0.1f;
    root.SetActive(true);
    ASSERT_TRUE(b->up5 && b->dn5) << "the five echo layers under each line";

    // 0.45 seconds is past the slide of 0.2 and still within the stay of 0.5, so the lines are at
    // rest.
    headless.StepSeconds(0.45);
    EXPECT_NEAR(top.transform.localPosition.y, 50, 1e-3f);
    EXPECT_NEAR(bottom.transform.localPosition.x, -50, 1e-3f);
    EXPECT_NEAR(b->up1->transform.localPosition.x, -4, 1e-3f) << "echoes trail the slide in";
    EXPECT_TRUE(planet->color == b->colors[0] || planet->color == b->colors[1]);

    // Slogans are drawn at random: forty cycles make two slogans that never both show a one in
    // half a trillion chance rather than the one in two thousand of a dozen.
    std::set<std::string> seen;
    for (int cycle = 0; cycle < 40; ++cycle) {
        headless.StepSeconds(1.2);  // stay, slide out and two pauses of down + refresh
        const std::string first = top.GetComponent<engine::Text>()->text;
        seen.insert(first);
        // The slogan is shaped before it is shown, so the label is compared with the shaped form
        // and not with the text in the list.
        const bool isFirst = first == platform::arabic::Fix(b->one[0], true, true);
        EXPECT_TRUE(isFirst || first == platform::arabic::Fix(b->one[1], true, true)) << first;
        EXPECT_EQ(b->up5->GetComponent<engine::Text>()->text, first);
        EXPECT_EQ(bottom.GetComponent<engine::Text>()->text,
                  platform::arabic::Fix(b->two[isFirst ? 0 : 1], true, true));
        EXPECT_EQ(b->dn3->GetComponent<engine::Text>()->text,
                  bottom.GetComponent<engine::Text>()->text);
    }
    EXPECT_EQ(seen.size(), 2u) << "slogans drawn at random";
}

}  // namespace
