/*
 * Tests that a template stays asleep while its copies live normal lives. One test builds a
 * template with a child, plain field values and two handles, one pointing inside the tree and one
 * outside, then compares a copy with it field by field. The other destroys a copy and checks that
 * a handle into it turns empty while the template remains.
 */
#include <gtest/gtest.h>

#include "engine/sprite_renderer.h"
#include "engine/testing/headless_world.h"

using engine::testing::HeadlessWorld;

namespace {

struct NoteLike : engine::Component {
    double timeStamp = 0;
    int index = -1;
    std::string label;
    engine::Ref<engine::SpriteRenderer> glow;  // inside the template: must point into the copy
    engine::Ref<engine::GameObject> outside;   // outside the template: stays as it is
    // Counts wake-ups: it must stay 0 in the template and be 1 in a copy.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(Templates, InstantiateCopiesTheTreeWithFieldValuesAndRetargetsInnerHandles) {
    HeadlessWorld hw;
    auto& lane = hw.world().CreateObject("Lane");
    auto& tpl = hw.world().CreateTemplate("Note");
    tpl.transform.localPosition = {0, 936, 0};
    auto* note = tpl.AddComponent<NoteLike>();
    note->timeStamp = 12.5;
    note->index = 7;
    note->label = "tap";
    auto& glowObj = hw.world().CreateObject("Glow", &tpl);
    auto* glow = glowObj.AddComponent<engine::SpriteRenderer>();
    glow->color = engine::Color::Rgb(255, 0, 0);
    // The handle points at the template's own child. Copied as it is, it would make each copy
    // recolour the template's glow instead of its own.
    note->glow = engine::Ref<engine::SpriteRenderer>(glow);
    note->outside = engine::Ref<engine::GameObject>(lane);
    // Runs a whole frame so that the check below also covers a wake-up put off until the first
    // step.
    hw.Step();
    EXPECT_EQ(note->awakes, 0) << "a template never wakes";

    auto& copy = engine::Instantiate(tpl, &lane);
    auto* c = copy.GetComponent<NoteLike>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, note);
    // No frame has been stepped since Instantiate, so the copy woke during that call.
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->timeStamp, 12.5);
    EXPECT_EQ(c->index, 7);
    EXPECT_EQ(c->label, "tap");
    // The local position is carried over unchanged, now relative to Lane.
    EXPECT_EQ(copy.transform.localPosition, engine::Vec3(0, 936, 0));
    ASSERT_EQ(copy.childCount(), 1);
    auto* copiedGlow = copy.GetChild(0)->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(c->glow.get(), copiedGlow);
    EXPECT_EQ(copiedGlow->color, engine::Color::Rgb(255, 0, 0));
    EXPECT_EQ(c->outside.get(), &lane);
    EXPECT_EQ(copy.parent(), &lane);

    // Changing the copy leaves the template alone.
    c->index = 99;
    copiedGlow->color = engine::Color::White();
    EXPECT_EQ(note->index, 7);
    EXPECT_EQ(glow->color, engine::Color::Rgb(255, 0, 0));
}

TEST(Templates, HandlesIntoADestroyedCopyReadEmpty) {
    HeadlessWorld hw;
    auto& tpl = hw.world().CreateTemplate("Note");
    tpl.AddComponent<NoteLike>();
    auto& copy = engine::Instantiate(tpl);
    engine::Ref<NoteLike> handle(copy.GetComponent<NoteLike>());
    engine::Destroy(copy);
    // The handle is read after a frame has passed, when the destroy has taken effect.
    hw.Step();
    EXPECT_FALSE(handle);
    // An empty handle gives a null pointer here, so callers have to test it before use.
    EXPECT_EQ(handle.operator->(), nullptr);
    EXPECT_NE(tpl.GetComponent<NoteLike>(), nullptr) << "the template lives on";
}

}  // namespace
