// The scroll view with the stack it scrolls and the mask that clips it, driven by fingers and the
// mouse wheel as a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/vertical_layout_group.h"

using engine::Vec2;
using engine::testing::HeadlessWorld;

namespace {

// A window 1000 canvas units tall (from y 500 down to -500) onto a stack of twenty rows, each
// 200 tall with 20 between them, every row a button that counts its presses; a header button
// sits above the window.
class ScrollViewTest : public ::testing::Test {
  protected:
    static constexpr int kRows = 20;

    void SetUp() override {
        auto& w = hw.world();
        auto& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1};
        auto& header = w.CreateObject("Header", &canvas);
        header.transform.localPosition = {0, 700};
        header.transform.size = {1080, 300};
        header.AddComponent<engine::Image>();
        header.AddComponent<engine::Button>()->onClick.AddListener([this] { ++headerPresses; });

        auto& viewport = w.CreateObject("Viewport", &canvas);
        viewport.transform.size = {1080, 1000};
        viewport.AddComponent<engine::Image>()->color = engine::Color::Clear();
        viewport.AddComponent<engine::RectMask2D>();
        view = viewport.AddComponent<engine::ScrollRect>();
        auto& content = w.CreateObject("Content", &viewport);
        content.transform.size = {1080, 0};
        auto* layout = content.AddComponent<engine::VerticalLayoutGroup>();
        layout->spacing = 20;
        view->content = &content;
        view->viewport = &viewport;
        for (int i = 0; i < kRows; ++i) {
            auto& row = w.CreateObject("Row" + std::to_string(i), &content);
            row.transform.size = {1000, 200};
            row.AddComponent<engine::Image>();
            row.AddComponent<engine::Button>()->onClick.AddListener([this, i] { ++presses[i]; });
            rows[i] = &row;
        }
        hw.Step(2);
    }

    // Where row i is now, in canvas units.
    float RowY(int i) { return HeadlessWorld::CanvasOf(*rows[i]).y; }

    // A finger from `from`, moving `dy` canvas units in `frames` even steps, lifted at once.
    void Flick(Vec2 from, float dy, int frames, int holdFrames = 0) {
        hw.BeginTouch(1, from);
        hw.Step();
        for (int f = 1; f <= frames; ++f) {
            hw.MoveTouch(1, {from.x, from.y + dy * f / frames});
            hw.Step();
        }
        hw.Step(holdFrames);
        hw.EndTouch(1);
        hw.Step();
    }

    HeadlessWorld hw;
    engine::ScrollRect* view = nullptr;
    engine::GameObject* rows[kRows] = {};
    int presses[kRows] = {};
    int headerPresses = 0;
};

TEST_F(ScrollViewTest, StackStartsAtTheTopAndEndsAtTheBottom) {
    // 20 rows of 200 and 19 gaps of 20: 4380 tall, of which 1000 show.
    EXPECT_FLOAT_EQ(view->maxOffset(), 3380);
    EXPECT_FLOAT_EQ(view->offset(), 0);
    EXPECT_NEAR(RowY(0), 400, 1e-3) << "the first row's top at the window's top";
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    view->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(RowY(kRows - 1), -400, 1e-3);
    view->SetOffset(-50);
    EXPECT_FLOAT_EQ(view->offset(), 0) << "never past the ends";
    // A hidden row closes its gap: the content shrinks and a view past its new end comes back.
    view->SetOffset(view->maxOffset());
    for (int i = 10; i < kRows; ++i) rows[i]->SetActive(false);
    hw.Step();
    EXPECT_FLOAT_EQ(view->maxOffset(), 10 * 200 + 9 * 20 - 1000);
    EXPECT_FLOAT_EQ(view->offset(), view->maxOffset());
}

TEST_F(ScrollViewTest, TapPressesTheRowUnderItAndADragPressesNothing) {
    hw.Tap({0, 400});
    EXPECT_EQ(presses[0], 1);

    // A finger that travels past the threshold drags the list, whatever it started on.
    Flick({0, 180}, 300, 10, 30);
    EXPECT_EQ(presses[0] + presses[1], 1) << "the drag pressed a row";
    EXPECT_NEAR(view->offset(), 300, 1) << "the list follows the finger";
    hw.StepSeconds(1);
    EXPECT_NEAR(view->offset(), 300, 5) << "held still before the lift: no glide";

    // A small wobble stays a tap.
    const int before = presses[2];
    hw.BeginTouch(1, {0, RowY(2)});
    hw.Step();
    hw.MoveTouch(1, {10, RowY(2) + 8});
    hw.Step();
    hw.EndTouch(1);
    hw.Step();
    EXPECT_EQ(presses[2], before + 1);
}

TEST_F(ScrollViewTest, FlickGlidesSlowsDownAndATouchCatchesIt) {
    Flick({0, -300}, 600, 6);
    const float released = view->offset();
    EXPECT_GT(view->velocity, 1000) << "a quick flick carries on";
    hw.Step(10);
    const float gliding = view->offset();
    EXPECT_GT(gliding, released + 100);
    const float speed = view->velocity;
    hw.Step(10);
    EXPECT_LT(view->velocity, speed) << "the glide slows down";

    // A touch on a gliding list stops it and presses nothing.
    int total = 0;
    for (int p : presses) total += p;
    hw.Tap({0, 0});
    int after = 0;
    for (int p : presses) after += p;
    EXPECT_EQ(after, total) << "catching the glide pressed a row";
    EXPECT_EQ(view->velocity, 0);
    const float caught = view->offset();
    hw.Step(20);
    EXPECT_FLOAT_EQ(view->offset(), caught);

    // The glide ends at the list's end rather than running past it.
    Flick({0, -400}, 800, 4);
    Flick({0, -400}, 800, 4);
    Flick({0, -400}, 800, 4);
    hw.StepSeconds(4);
    EXPECT_FLOAT_EQ(view->offset(), view->maxOffset());
    EXPECT_EQ(view->velocity, 0);
}

TEST_F(ScrollViewTest, WheelScrollsOnlyOverTheWindow) {
    auto wheelAt = [&](Vec2 canvas, float notches) {
        const Vec2 screen = engine::Camera::CanvasToScreen(canvas);
        hw.world().input.QueueMouseMove(screen);
        hw.world().input.QueueScroll({0, notches});
        hw.Step();
    };
    wheelAt({0, 0}, -2);  // towards the player: further down the list
    EXPECT_FLOAT_EQ(view->offset(), 2 * view->scrollSensitivity);
    wheelAt({0, 0}, 1);
    EXPECT_FLOAT_EQ(view->offset(), view->scrollSensitivity);
    wheelAt({0, 700}, -3);  // over the header
    EXPECT_FLOAT_EQ(view->offset(), view->scrollSensitivity);
}

TEST_F(ScrollViewTest, RowsScrolledOutOfTheWindowCatchNoTouch) {
    view->SetOffset(600);  // rows 0 to 2 now lie above the window, where the header is
    hw.Step();
    ASSERT_GT(RowY(2), 500);
    // The header is behind the rows in the hierarchy, yet a touch there reaches it, not the row.
    hw.Tap({0, RowY(2)});
    EXPECT_EQ(presses[2], 0);
    EXPECT_EQ(headerPresses, 1);
}

}  // namespace
