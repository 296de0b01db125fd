/*
 * Drives four scale animations through simulated time and checks the object's scale and active
 * flag at chosen moments. Objects whose animation starts on being shown are made inactive first,
 * given their component and settings, and only then activated, so the first run already uses those
 * settings. Sample times lie between the ends of the phases rather than on them, which keeps the
 * checks independent of the exact frame in which a phase ends.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "game/ui/pop_tween.h"
#include "game/ui/scale_tween.h"
#include "game/ui/tween_punch.h"
#include "game/ui/wave_tween.h"

namespace {

using engine::Vec3;

class TweenEffectsTest : public ::testing::Test {
  protected:
    engine::GameObject& Make(const char* name) { return headless.world().CreateObject(name); }
    engine::testing::HeadlessWorld headless;
};

TEST_F(TweenEffectsTest, PopupPopsFromNothingEveryTimeItIsShown) {
    engine::GameObject& popup = Make("Popup");
    popup.SetActive(false);
    auto* pop = popup.AddComponent<PopTween>();
    pop->inDuration = 0.2f;
    pop->duration = 0.5f;
    pop->outDuration = 0.2f;
    pop->easeInType = engine::Ease::OutBack;
    pop->easeOutType = engine::Ease::InCubic;

    // The second round proves that hiding leaves nothing behind that stops a new run. The phases
    // end at 0.2, 0.7 and 0.9 seconds, and the samples fall at 0.1 (growing), 0.4 (staying) and
    // 1.0 (hidden).
    for (int shown = 0; shown < 2; ++shown) {
        popup.SetActive(true);
        EXPECT_EQ(popup.transform.localScale.x, 0) << "showing " << shown;
        headless.StepSeconds(0.1);
        EXPECT_GT(popup.transform.localScale.x, 0);
        headless.StepSeconds(0.3);
        EXPECT_FLOAT_EQ(popup.transform.localScale.x, 1) << "staying";
        EXPECT_TRUE(popup.activeSelf());
        headless.StepSeconds(0.6);
        EXPECT_FALSE(popup.activeSelf()) << "hides itself after its time";
        EXPECT_NEAR(popup.transform.localScale.x, 0, 1e-5);
    }

    // Shown again half way through shrinking: it starts over and is not hidden by the old exit.
    popup.SetActive(true);
    // 0.8 seconds is 0.1 into the shrinking, which runs from 0.7 to 0.9.
    headless.StepSeconds(0.8);
    popup.SetActive(false);
    popup.SetActive(true);
    EXPECT_EQ(popup.transform.localScale.x, 0);
    // The old exit would have hidden the popup 0.1 seconds after it was shown again, so still
    // being active at 0.4 shows that it was cancelled.
    headless.StepSeconds(0.4);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_FLOAT_EQ(popup.transform.localScale.x, 1);
}

TEST_F(TweenEffectsTest, ScaleTweenStaysUntilClosedUnlessItReversesItself) {
    for (bool autoReverse : {false, true}) {
        engine::GameObject& popup = Make("Card");
        popup.SetActive(false);  // set up before it first opens
        auto* scale = popup.AddComponent<ScaleTween>();
        scale->inDuration = 0.3f;
        scale->duration = 0.5f;
        scale->outDuration = 0.2f;
        scale->autoReverse = autoReverse;
        scale->easeInType = engine::Ease::OutBack;
        scale->easeOutType = engine::Ease::InBack;
        popup.SetActive(true);
        // Far longer than the 0.3 + 0.5 + 0.2 = 1 second of a full run, so a card that is still
        // open stays until Close is called.
        headless.StepSeconds(5);
        EXPECT_EQ(popup.activeSelf(), !autoReverse) << "autoReverse " << autoReverse;
        if (autoReverse) continue;
        EXPECT_FLOAT_EQ(popup.transform.localScale.x, 1);

        // Close waits 0.5 seconds and then shrinks for 0.2, ending at 0.7. The samples at 0.4 and
        // 0.8 lie on either side.
        scale->Close();
        headless.StepSeconds(0.4);
        EXPECT_TRUE(popup.activeSelf()) << "the exit waits its duration first";
        headless.StepSeconds(0.4);
        EXPECT_FALSE(popup.activeSelf());

        popup.SetActive(true);  // opened again: grows from nothing
        EXPECT_EQ(popup.transform.localScale.x, 0);
        headless.StepSeconds(0.4);
        EXPECT_FLOAT_EQ(popup.transform.localScale.x, 1);
    }
}

TEST_F(TweenEffectsTest, PunchSwellsAndReturnsToItsStart) {
    engine::GameObject& star = Make("Star");
    // Starts away from 1 on purpose: the punch must end at scale 1, not at the 0.3 the object had
    // before.
    star.transform.localScale = Vec3(0.3f, 0.3f, 1);
    auto* punch = star.AddComponent<TweenPunch>();
    punch->tweenTime = 0.5f;
    headless.Step();
    float largest = 0;
    for (int f = 0; f < 40; ++f) {
        headless.Step();
        // The peak lies somewhere inside the punch, so the largest scale over the frames is kept
        // instead of sampling one moment.
        largest = std::max(largest, star.transform.localScale.x);
    }
    EXPECT_GT(largest, 1.5f);
    EXPECT_FLOAT_EQ(star.transform.localScale.x, 1);
    EXPECT_FLOAT_EQ(star.transform.localScale.y, 1);
    headless.StepSeconds(3);
    EXPECT_TRUE(star.activeSelf());

    engine::GameObject& badge = Make("Badge");
    auto* gone = badge.AddComponent<TweenPunch>();
    gone->tweenTime = 0.5f;
    gone->destroy = true;
    // The punch takes 0.5 seconds and the badge goes one second later, at 1.5. It is sampled at
    // 1.4 and 1.9.
    headless.StepSeconds(1.4);
    EXPECT_TRUE(badge.activeSelf());
    headless.StepSeconds(0.5);
    EXPECT_FALSE(badge.activeSelf()) << "punched away a second after the punch";
}

TEST_F(TweenEffectsTest, WaveItemsGrowOneStepEveryTenPlaces) {
    struct Case {
        int i;
        float scale;
    };
    // The scale is 0.5 plus i / 10 in whole numbers: 9 gives 0 + 0.5, 10 gives 1 + 0.5 and 20
    // gives 2 + 0.5. The first element names its type so that the type of the whole list can be
    // deduced.
    for (Case c : {Case{0, 0.5f}, {5, 0.5f}, {9, 0.5f}, {10, 1.5f}, {19, 1.5f}, {20, 2.5f}}) {
        engine::GameObject& item = Make("Item");
        item.SetActive(false);
        item.AddComponent<WaveTween>()->i = c.i;
        item.SetActive(true);
        EXPECT_EQ(item.transform.localScale.x, 0) << c.i;
        headless.Step(2);
        EXPECT_FLOAT_EQ(item.transform.localScale.x, c.scale) << c.i;
        EXPECT_FLOAT_EQ(item.transform.localScale.y, c.scale) << c.i;
        EXPECT_FLOAT_EQ(item.transform.localScale.z, 1) << c.i;
    }
}

}  // namespace
