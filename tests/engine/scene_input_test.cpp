/*
 * Tests scene loading and touch input as a component sees them from its Update. Scenes are
 * registered as functions that fill a world; a component asks for another scene during a frame,
 * and the test looks at the world once that frame is over. For input, the test queues touch events
 * between steps while a probe stores the phases it reads in each frame, so a list of lists shows
 * how events are spread over frames. The last test converts one point between canvas, screen and
 * world.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/testing/headless_world.h"

using engine::TouchPhase;
using engine::testing::HeadlessWorld;

namespace {

// Records what the game sees of input each frame.
struct TouchProbe : engine::Component {
    // Owned by the test and used without a null check, so it must be set before the first step.
    std::vector<std::vector<TouchPhase>>* frames = nullptr;
    void Update() override {
        std::vector<TouchPhase> phases;
        for (int i = 0; i < engine::Input::touchCount(); ++i)
            phases.push_back(engine::Input::GetTouch(i).phase);
        frames->push_back(phases);
    }
};

struct LoadOnUpdate : engine::Component {
    std::string scene;
    void Update() override {
        if (!scene.empty()) engine::SceneManager::LoadScene(scene);
        // Cleared after the request so that it's made once, not again in each later frame the
        // component lives through.
        scene.clear();
    }
};

TEST(Scenes, LoadAtTheEndOfTheFrameKeepingSurvivors) {
    HeadlessWorld hw;
    hw.world().scenes.Register("First", [](engine::World& w) {
        w.CreateObject("Old");
        auto& keep = w.CreateObject("Keeper");
        engine::DontDestroyOnLoad(keep);
        // The name is set after AddComponent returns, which is early enough because it's read in
        // Update.
        w.CreateObject("Loader").AddComponent<LoadOnUpdate>()->scene = "Second";
    });
    hw.world().scenes.Register("Second", [](engine::World& w) { w.CreateObject("New"); });
    hw.LoadScene("First");
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "First");
    // The Loader asks for "Second" during this frame and the switch is complete when the step
    // returns. Old goes with its scene; Keeper stays because it was marked.
    hw.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Second");
    EXPECT_EQ(hw.world().Find("Old"), nullptr);
    EXPECT_NE(hw.world().Find("Keeper"), nullptr);
    EXPECT_NE(hw.world().Find("New"), nullptr);
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
    HeadlessWorld hw;
    hw.world().scenes.Register("Only", [](engine::World& w) {
        w.CreateObject("Loader").AddComponent<LoadOnUpdate>()->scene = "Nowhere";
    });
    hw.LoadScene("Only");
    // The first frame makes the failing request; the second shows that the world still runs in the
    // old scene.
    hw.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Only");
    EXPECT_TRUE(hw.log().ContainsError("Nowhere"));
}

TEST(Input, TouchPhasesFrameByFrame) {
    HeadlessWorld hw;
    std::vector<std::vector<TouchPhase>> frames;
    hw.world().CreateObject("Probe").AddComponent<TouchProbe>()->frames = &frames;
    hw.Step();
    // Drops the entry from the frame before any touch, so the list starts at the touch itself.
    frames.clear();

    hw.BeginTouch(0, {0, 0});
    hw.Step();
    hw.Step();
    hw.MoveTouch(0, {50, 0});
    hw.Step();
    hw.EndTouch(0);
    hw.Step();
    hw.Step();
    using P = TouchPhase;
    EXPECT_EQ(frames, (std::vector<std::vector<P>>{
                          {P::Began}, {P::Stationary}, {P::Moved}, {P::Ended}, {}}));

    // Down and up between two frames: the game still sees the touch begin, then end.
    frames.clear();
    hw.BeginTouch(1, {0, 0});
    hw.EndTouch(1);
    hw.Step(3);
    EXPECT_EQ(frames, (std::vector<std::vector<P>>{{P::Began}, {P::Ended}, {}}));
}

TEST(Input, TouchPositionsMapToTheCanvasAndTheWorld) {
    HeadlessWorld hw;
    engine::Vec2 screen = engine::Camera::CanvasToScreen({540, -960});
    engine::Vec2 back = engine::Camera::ScreenToCanvas(screen);
    EXPECT_NEAR(back.x, 540, 1e-3);
    EXPECT_NEAR(back.y, -960, 1e-3);
    engine::Vec3 world = engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 0});
    // 192 canvas units make one world unit: 540 / 192 = 2.8125 across and -960 / 192 = -5 down.
    EXPECT_NEAR(world.x, 540.0 / 192, 1e-4);
    EXPECT_NEAR(world.y, -5, 1e-4);
}

}  // namespace
