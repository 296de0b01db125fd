/*
 * Tests easing curves on their own and then tweens driven by a world's frames. Each tween test
 * starts one or more tweens on an object, steps the simulated time to a chosen fraction of their
 * length and compares the position, scale, alpha or value with the start plus the change times the
 * eased fraction. Completion callbacks set a flag, which shows that a finished tween reports and
 * that a cancelled or orphaned one stays silent.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"

using engine::Ease;
using engine::Tween;
using engine::testing::HeadlessWorld;

namespace {

constexpr double kFrame = HeadlessWorld::kFrame;

TEST(Easing, EndsAndKnownMiddles) {
    struct Row {
        Ease ease;
        float atHalf;
    };
    // The middles follow from the curves at 0.5: squared gives 0.25, cubed 0.125, and the Out
    // forms are one minus that. OutCirc is the square root of 0.75, InSine is 1 - cos(45°).
    const Row rows[] = {
        {Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutCubic, 0.5f}, {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
        {Ease::InOutQuad, 0.5f},  {Ease::OutCirc, 0.8660254f}, {Ease::InSine, 0.29289323f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.ease));
        EXPECT_FLOAT_EQ(engine::Evaluate(r.ease, 0), 0);
        EXPECT_FLOAT_EQ(engine::Evaluate(r.ease, 1), 1);
        EXPECT_NEAR(engine::Evaluate(r.ease, 0.5f), r.atHalf, 1e-5);
    }
    // Checked outside the table because these two curves don't stay between 0 and 1 or don't end
    // at 1, as the rows above do.
    EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
    EXPECT_NEAR(engine::Evaluate(Ease::Punch, 0.112586f), 0.9976, 1e-3)
        << "punch swings to the target";
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::Punch, 1), 0) << "and settles at the start";
    EXPECT_EQ(engine::kDefaultEase, Ease::Linear);
}

TEST(Tweens, MoveWithDelayAtStartMiddleAndEndThenCompletes) {
    HeadlessWorld hw;
    auto& obj = hw.world().CreateObject("Score");
    obj.transform.localPosition = {-270, 75, 0};
    bool done = false;
    // The delay comes before the 0.3 s of movement, so the whole tween takes 0.6 s: the three
    // waits below end at its start, its middle and its end.
    Tween::MoveLocal(obj, {0, 75, 0}, 0.3f)
        .SetDelay(0.3f)
        .SetEase(Ease::InOutCubic)
        .SetOnComplete([&] { done = true; });
    hw.StepSeconds(0.3);  // the delay: nothing moves
    EXPECT_FLOAT_EQ(obj.transform.localPosition.x, -270);
    hw.StepSeconds(0.15);  // half way with in-out cubic: half way
    EXPECT_NEAR(obj.transform.localPosition.x, -135, 0.5);
    EXPECT_FALSE(done);
    hw.StepSeconds(0.15);
    // The last frame must land on the target itself, hence the tight comparison where the middle
    // allowed 0.5.
    EXPECT_FLOAT_EQ(obj.transform.localPosition.x, 0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Tween::IsTweening(obj));
}

TEST(Tweens, ScaleValueAndCanvasAlpha) {
    HeadlessWorld hw;
    auto& obj = hw.world().CreateObject("Panel");
    auto* group = obj.AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    std::vector<float> values;
    Tween::Scale(obj, {1.4f, 1.4f, 1}, 0.2f).SetEase(Ease::OutQuad);
    Tween::AlphaCanvas(*group, 1, 0.5f);
    Tween::Value(obj, 0, 100, 0.5f).SetOnUpdate([&](float v) { values.push_back(v); });
    hw.StepSeconds(0.1);
    // 0.1 s is half of the 0.2 s scale tween and OutQuad gives 0.75 there: 1 + 0.4 * 0.75 = 1.3.
    // The alpha tween is a fifth of the way through its 0.5 s, so it stands at 0.2.
    EXPECT_NEAR(obj.transform.localScale.x, 1 + 0.4f * 0.75f, 1e-4);
    EXPECT_NEAR(group->alpha, 0.2f, 1e-4) << "no easing chosen: linear";
    // Brings the time to 0.5 s, where the two longer tweens end; the scale tween ended earlier and
    // must have kept its target.
    hw.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(obj.transform.localScale.x, 1.4f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 100);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(Tweens, CancelStopsWhereItStandsWithoutCompletionAndDestroyEndsSilently) {
    HeadlessWorld hw;
    auto& obj = hw.world().CreateObject("Coin");
    bool done = false;
    Tween::MoveX(obj, -1, 0.4f).SetOnComplete([&] { done = true; });
    Tween::MoveY(obj, 5.5f, 0.8f).SetEase(Ease::OutCubic);
    hw.StepSeconds(0.2);
    const float x = obj.transform.position().x;
    // Half of 0.4 s has gone by, so a linear move from 0 to -1 is at -0.5.
    EXPECT_NEAR(x, -0.5f, 1e-4);
    Tween::Cancel(obj);
    // Long enough to pass the end of the cancelled x move, so a tween still alive would have moved
    // the object and set done.
    hw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(obj.transform.position().x, x);
    EXPECT_FALSE(done);

    auto& other = hw.world().CreateObject("Other");
    Tween::Scale(other, {2, 2, 1}, 1).SetOnComplete([&] { done = true; });
    engine::Destroy(other);
    // Passes the one-second length of the tween, so its callback would have fired had it outlived
    // its object.
    hw.StepSeconds(1.1);
    EXPECT_FALSE(done);
    EXPECT_EQ(hw.world().tweens.count(), 0);
    (void)kFrame;
}

TEST(Tweens, WorldMoveUnderAScaledParent) {
    HeadlessWorld hw;
    auto& parent = hw.world().CreateObject("Lane");
    parent.transform.localScale = {2, 2, 1};
    auto& coin = hw.world().CreateObject("Coin", &parent);
    // Move takes a world target, while the object stores a position relative to a parent scaled by
    // 2: world y 5.5 has to become local y 2.75.
    Tween::Move(coin, {1.2f, 5.5f, 0}, 0.8f);
    hw.StepSeconds(0.8);
    EXPECT_NEAR(coin.transform.position().x, 1.2f, 1e-5);
    EXPECT_NEAR(coin.transform.position().y, 5.5f, 1e-5);
    EXPECT_NEAR(coin.transform.localPosition.y, 2.75f, 1e-5);
}

}  // namespace
