// The frame loop driven a frame at a time, as a browser's animation frames drive it, and the work
// that a page without threads runs between two frames.
#include "engine/backend/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/display.h"
#include "engine/background_work.h"
#include "engine/testing/headless_world.h"

namespace {

using engine::BetweenFrames;
using engine::backend::Display;
using engine::backend::FrameLoop;
using engine::backend::FrameLoopOptions;

struct FrameLoopTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        display = Display::OpenOffscreen(54, 96, &error);
        ASSERT_TRUE(display) << error;
    }
    engine::testing::HeadlessWorld headless;
    std::unique_ptr<Display> display;
    std::vector<std::string> happened;
};

TEST_F(FrameLoopTest, StepsRunOneFrameEachAndTheWorkPostedInOneRunsBeforeTheNext) {
    engine::World& world = headless.world();
    int frame = 0;
    world.beforeUpdate.push_back([&] {
        happened.push_back("frame " + std::to_string(++frame));
        if (frame != 2) return;
        BetweenFrames::Post([&] {
            happened.push_back("job after " + std::to_string(frame));
            // Posted by a job: not run in the same break, but after the next frame.
            BetweenFrames::Post(
                [&] { happened.push_back("next job after " + std::to_string(frame)); });
        });
    });
    FrameLoopOptions options;
    options.fixedStep = true;
    options.seconds = 4 / 60.0;
    options.pacedByCaller = true;
    FrameLoop loop(world, *display, options);
    std::vector<bool> more;
    for (int i = 0; i < 5; ++i) more.push_back(loop.Step());
    EXPECT_EQ(more, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(happened, (std::vector<std::string>{"frame 1", "frame 2", "job after 2", "frame 3",
                                                  "next job after 3", "frame 4"}));
    EXPECT_EQ(loop.result().frames, 4);
    EXPECT_TRUE(loop.result().ok);
}

TEST_F(FrameLoopTest, ARunOfNoTimeStepsNoFrame) {
    FrameLoopOptions options;
    options.fixedStep = true;
    options.seconds = 0;
    FrameLoop loop(headless.world(), *display, options);
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(loop.result().frames, 0);
}

}  // namespace
