#include <gtest/gtest.h>

#include "engine/physics2d.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_anchor.h"
#include "engine/ui/selectable.h"

using engine::Vec2;
using engine::testing::HeadlessWorld;

namespace {

TEST(Physics, PointQueryOnNestedAndScaledObjectsReturnsTheTopMost) {
    HeadlessWorld hw;
    auto& lane = hw.world().CreateObject("Lane");
    lane.transform.localPosition = {1, 0, 0};
    lane.transform.localScale = {2, 2, 1};
    auto& note = hw.world().CreateObject("Note", &lane);
    note.transform.localPosition = {0, 1, 0};  // world (1, 2)
    auto* box = note.AddComponent<engine::BoxCollider2D>();
    box->size = {0.5f, 0.5f};  // 1 x 1 world units after the lane's scale

    // The box is centred on (1, 2) and reaches 0.5 each way, so x runs from 0.5 to 1.5 and y from
    // 1.5 to 2.5. The first point is just inside and the second 0.05 outside. Without the lane's
    // scale the box would reach only 0.25 and miss the first point.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1.45f, 2.45f}), box);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1.55f, 2}), nullptr);

    auto& above = hw.world().CreateObject("Above", &lane);  // later in the hierarchy: on top
    above.transform.localPosition = {0, 1, 0};
    auto* top = above.AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 2}), top);
    // Disabling a collider and deactivating its object both take it out of the query at once, with
    // no step between.
    top->enabled = false;
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 2}), box);
    note.SetActive(false);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({1, 2}), nullptr);
}

// The query keeps a list of colliders as they wake; which one is on top still follows the
// hierarchy, whatever the order they woke in, and copies, destroyed and sleeping objects are
// handled as a walk of the scene would.
TEST(Physics, TheTopMostFollowsTheHierarchyNotTheOrderCollidersWoke) {
    HeadlessWorld hw;
    auto& back = hw.world().CreateObject("Back");
    auto& front = hw.world().CreateObject("Front");
    auto& inFront = hw.world().CreateObject("InFront", &front);
    // Every collider here keeps its default size and covers the origin, so only the order decides
    // which one is found.
    auto* late = inFront.AddComponent<engine::BoxCollider2D>();
    auto* early = back.AddComponent<engine::BoxCollider2D>();  // woke later, drawn earlier
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), late);
    auto* second = inFront.AddComponent<engine::BoxCollider2D>();  // the same object: the later one
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), second);
    // Front now has no collider below it. A child still lies over its parent's own collider, so
    // second stays above early.
    inFront.SetParent(&back);  // now a child of the back object
    // Cover is the last child of Back and would be on top if a disabled collider counted.
    hw.world().CreateObject("Cover", &back).AddComponent<engine::BoxCollider2D>()->enabled = false;
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), second);

    auto& model = hw.world().CreateTemplate("Model");
    model.AddComponent<engine::BoxCollider2D>();
    // Front comes after Back among the roots, so a copy placed below it lies over everything under
    // Back.
    auto& copy = engine::Instantiate(model, &front);
    auto* copied = copy.GetComponent<engine::BoxCollider2D>();
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), copied)
        << "a copy of a template wakes into the query";
    engine::Destroy(copy);
    // Destroying waits for the end of the frame, so the query needs a step before it stops finding
    // the copy.
    hw.Step();
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), second) << "destroyed";
    // Switches off early on Back itself as well as the colliders of its children.
    back.SetActive(false);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr) << "asleep with its parent";
    back.SetActive(true);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), second);
    // With both colliders of InFront off, the query has to fall back to the one at the very back.
    second->enabled = false;
    late->enabled = false;
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), early);
}

TEST(Camera, CanvasMapsOntoTheLetterboxedScreen) {
    HeadlessWorld hw;
    // The height limits the scale: 1000 / 1920 is about 0.52 pixels per canvas unit. The 1080
    // units of width then take 562.5 pixels, which leaves a bar of 218.75 on each side.
    hw.world().screen = {1000, 1000};  // wider than the canvas: bars left and right
    EXPECT_FLOAT_EQ(hw.world().screen.pixelsPerCanvasUnit(), 1000 / 1920.0f);
    const engine::Vec3 top = engine::Camera::ScreenToWorldPoint({500, 1000, 0});
    EXPECT_NEAR(top.y, 5, 1e-5) << "the camera's half-height is 5 world units";
    // 540 canvas units are 281.25 pixels, so x = 781.25 is the canvas's right edge, and y = 500 is
    // the middle of the screen.
    const Vec2 c = engine::Camera::ScreenToCanvas({500 + 540 * 1000 / 1920.0f, 500});
    EXPECT_NEAR(c.x, 540, 1e-3);
    EXPECT_NEAR(c.y, 0, 1e-3);
}

// A phone taller than 9:16 shows more of the canvas above and below it, up to 9:21; the canvas
// keeps its scale (the width fits), so every point keeps its place from the centre.
TEST(Camera, ATallerScreenShowsMoreOfTheCanvasUpTo9To21) {
    struct Case {
        int width, height;
        float shownHeight;  // canvas units
        float originY;      // pixels below the shown canvas
    };
    for (const Case& c :
         {Case{540, 960, 1920, 0}, Case{540, 1200, 2400, 0}, Case{1080, 2520, 2520, 0},
          Case{540, 1400, 2520, 70}, Case{1000, 1000, 1920, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::ScreenState screen{c.width, c.height};
        EXPECT_FLOAT_EQ(screen.visibleCanvasSize().x, 1080);
        EXPECT_NEAR(screen.visibleCanvasSize().y, c.shownHeight, 1e-2);
        EXPECT_NEAR(screen.canvasOrigin().y, c.originY, 1e-2);
    }
    HeadlessWorld hw;
    hw.world().screen = {540, 1200};
    const Vec2 top = engine::Camera::ScreenToCanvas({270, 1200});
    EXPECT_NEAR(top.y, 1200, 1e-3) << "the top of a 9:20 screen";
}

// What belongs to an edge of the screen goes with it, a picture behind the screen grows to cover
// it, and a 9:16 screen leaves them all where the builder put them; a shorter screen again takes
// them back.
TEST(ScreenAnchor, ElementsFollowTheScreensEdges) {
    HeadlessWorld hw;
    using Follow = engine::ScreenAnchor::Follow;
    struct Case {
        Follow follow;
        Vec2 position, size;
        Vec2 tallPosition, tallSize;  // on a 9:20 screen (2400 canvas units shown)
        float tallScale;
    };
    const Case cases[] = {
        {Follow::Top, {0, 900}, {1080, 40}, {0, 1140}, {1080, 40}, 1},
        {Follow::Bottom, {0, -900}, {1080, 40}, {0, -1140}, {1080, 40}, 1},
        {Follow::ReachBottom, {0, -200}, {1080, 1520}, {0, -320}, {1080, 1760}, 1},
        {Follow::Cover, {0, 0}, {1080, 1920}, {0, 0}, {1080, 1920}, 1.25f},
    };
    std::vector<engine::GameObject*> objects;
    for (const Case& c : cases) {
        engine::GameObject& o = hw.world().CreateObject("Anchored");
        o.transform.localPosition = {c.position.x, c.position.y};
        o.transform.size = c.size;
        o.AddComponent<engine::ScreenAnchor>()->follow = c.follow;
        objects.push_back(&o);
    }
    hw.Step();
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->transform.localPosition.y, cases[i].position.y) << i;
        EXPECT_EQ(objects[i]->transform.size.y, cases[i].size.y) << i;
    }
    hw.world().screen = {540, 1200};
    hw.Step();
    for (size_t i = 0; i < objects.size(); ++i) {
        const engine::Transform& t = objects[i]->transform;
        EXPECT_NEAR(t.localPosition.y, cases[i].tallPosition.y, 1e-3) << i;
        EXPECT_NEAR(t.size.y, cases[i].tallSize.y, 1e-3) << i;
        EXPECT_NEAR(t.localScale.y, cases[i].tallScale, 1e-5) << i;
        EXPECT_NEAR(t.localScale.x, cases[i].tallScale, 1e-5) << i;
    }
    hw.world().screen = {540, 960};
    hw.Step();
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_NEAR(objects[i]->transform.localPosition.y, cases[i].position.y, 1e-3) << i;
        EXPECT_NEAR(objects[i]->transform.size.y, cases[i].size.y, 1e-3) << i;
        EXPECT_NEAR(objects[i]->transform.localScale.y, 1, 1e-5) << i;
    }
}

// The world owns both objects; the pointers are good only while the HeadlessWorld lives.
struct Ui {
    engine::GameObject* canvas;
    engine::Button* button;
};

Ui MakeButton(HeadlessWorld& hw) {
    auto& canvas = hw.world().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // At this scale 1920 canvas units are 10 world units, the full height the camera shows.
    canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1};
    auto& b = hw.world().CreateObject("Start", &canvas);
    // With its size of 400 by 150 the button covers x from -200 to 200 and y from -675 to -525, so
    // a tap at (0, -600) hits its middle.
    b.transform.localPosition = {0, -600, 0};
    b.transform.size = {400, 150};
    b.AddComponent<engine::Image>();
    return {&canvas, b.AddComponent<engine::Button>()};
}

TEST(Ui, ATouchThatBeginsAndEndsOnAButtonClicksIt) {
    HeadlessWorld hw;
    auto ui = MakeButton(hw);
    int clicks = 0;
    ui.button->onClick.AddListener([&] { ++clicks; });
    hw.Tap({0, -600});
    EXPECT_EQ(clicks, 1);
    hw.Tap({0, 600});
    EXPECT_EQ(clicks, 1) << "a tap elsewhere";

    hw.BeginTouch(0, {0, -600});  // slides off before lifting
    // Each stage of the touch gets its own step, so that the button sees it go down, move away and
    // lift in separate frames.
    hw.Step();
    hw.MoveTouch(0, {0, 300});
    hw.Step();
    hw.EndTouch(0);
    hw.Step();
    EXPECT_EQ(clicks, 1);

    ui.button->interactable = false;
    hw.Tap({0, -600});
    EXPECT_EQ(clicks, 1);
    // The button's own switch goes back on, so that only the group on its parent can stop the next
    // tap.
    ui.button->interactable = true;
    ui.canvas->AddComponent<engine::CanvasGroup>()->interactable = false;
    hw.Tap({0, -600});
    EXPECT_EQ(clicks, 1) << "a canvas group above locks it";
}

TEST(Ui, APanelInFrontBlocksAndListenersCanAllBeRemoved) {
    HeadlessWorld hw;
    auto ui = MakeButton(hw);
    int clicks = 0;
    ui.button->onClick.AddListener([&] { ++clicks; });
    ui.button->onClick.AddListener([&] { ++clicks; });
    // The panel is created after the button under the same canvas, so it lies in front, and its
    // size covers the whole canvas. It has only an image and no control, yet it takes the tap.
    auto& panel = hw.world().CreateObject("Panel", ui.canvas);
    panel.transform.size = {1080, 1920};
    panel.AddComponent<engine::Image>();
    hw.Tap({0, -600});
    EXPECT_EQ(clicks, 0);
    panel.SetActive(false);
    hw.Tap({0, -600});
    // One tap that gets through calls both listeners, which makes two clicks.
    EXPECT_EQ(clicks, 2);
    ui.button->onClick.RemoveAllListeners();
    hw.Tap({0, -600});
    EXPECT_EQ(clicks, 2);
}

TEST(Ui, ToggleSliderAndInputField) {
    HeadlessWorld hw;
    auto& canvas = hw.world().CreateObject("Canvas");
    canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1};
    auto& t = hw.world().CreateObject("Toggle", &canvas);
    t.transform.size = {100, 100};
    t.transform.localPosition = {-300, 0, 0};
    t.AddComponent<engine::Image>();
    auto* toggle = t.AddComponent<engine::Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    hw.Tap({-300, 0});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(heard, std::vector<bool>{true});

    auto& s = hw.world().CreateObject("Slider", &canvas);
    s.transform.size = {400, 40};
    s.transform.localPosition = {200, 300, 0};
    s.AddComponent<engine::Image>();
    auto* slider = s.AddComponent<engine::Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    hw.BeginTouch(1, {100, 300});  // a quarter of the way along
    hw.Step();
    EXPECT_FLOAT_EQ(slider->value(), 25);
    hw.MoveTouch(1, {400, 300});  // past the end: clamped
    hw.Step();
    EXPECT_FLOAT_EQ(slider->value(), 100);
    hw.EndTouch(1);
    hw.Step();
    // A right-to-left slider grows from its right end: the same quarter of the way from the left
    // is three quarters of its value.
    slider->direction = engine::Slider::Direction::RightToLeft;
    hw.Tap({100, 300});
    EXPECT_FLOAT_EQ(slider->value(), 75);

    auto& f = hw.world().CreateObject("Word", &canvas);
    f.transform.size = {600, 100};
    f.transform.localPosition = {0, -300, 0};
    f.AddComponent<engine::Image>();
    auto* field = f.AddComponent<engine::InputField>();
    field->characterLimit = 4;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& v) { ended = v; });
    hw.Tap({0, -300});
    ASSERT_TRUE(field->isFocused());
    hw.world().input.QueueText("زرفلو\b\b!\n");
    hw.Step();
    EXPECT_EQ(field->text(), "زر!");
    EXPECT_EQ(ended, "زر!");
}

}  // namespace
