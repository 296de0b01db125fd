#include "engine/backend/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/backend/display.h"
#include "engine/background_work.h"
#include "engine/world.h"

namespace engine::backend {
namespace {
constexpr double kFixedStep = 1.0 / 60.0;
constexpr double kLongestFrame =
    0.1;  // seconds: a stall (window dragged, debugger) is not replayed at once
constexpr double kEpsilon = 1e-9;
}  // namespace

FrameLoopResult RunFrameLoop(World& world, Display& display, const FrameLoopOptions& options) {
    FrameLoopResult result;
    display.Attach(world);
    const bool wantShot = !options.screenshotPath.empty();
    const double start = world.time.realtimeSinceStartup;
    auto elapsed = [&] { return world.time.realtimeSinceStartup - start; };

    world.endOfFrame.push_back([&] {
        const bool shotDue = wantShot && !result.screenshotTaken &&
                             elapsed() >= options.screenshotAtSeconds - kEpsilon;
        if (display.isWindow() || shotDue) display.Draw();
        if (!shotDue) return;
        result.screenshotTaken = true;
        std::string error;
        if (!display.SavePng(options.screenshotPath, &error)) {
            result.ok = false;
            result.error = options.screenshotPath + ": " + error;
        }
    });
    const size_t hook = world.endOfFrame.size() - 1;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto due = last;  // when the next frame should start
    for (;;) {
        if (options.seconds && *options.seconds <= 0) break;
        if (!display.PollEvents()) break;
        double dt = kFixedStep;
        if (!options.fixedStep) {
            // Hold the frame rate the game asked for (vsync, where there is one, paces us as
            // well). Frames are due on a fixed schedule, so a late wake-up is not carried into
            // every later frame; after a stall the schedule starts again from now.
            const int fps = world.time.targetFrameRate > 0 ? world.time.targetFrameRate : 60;
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / fps));
            due += period;
            if (Clock::now() < due) std::this_thread::sleep_until(due);
            const auto now = Clock::now();
            if (now - due > period) due = now;
            dt = std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
            last = now;
        } else if (BackgroundWork::Pending()) {
            // A headless run waiting for a download keeps to real time, so the wait lasts as long
            // on the game's clock as it does on the network's.
            std::this_thread::sleep_for(std::chrono::duration<double>(kFixedStep));
        }
        world.Step(dt);
        ++result.frames;
        if (display.isWindow()) display.Present();
        if (!result.ok || world.quitRequested) break;
        if (options.seconds && elapsed() >= *options.seconds - kEpsilon) break;
        // A headless run with nothing else to wait for ends with its screenshot.
        if (options.fixedStep && !options.seconds && wantShot && result.screenshotTaken) break;
    }
    if (hook < world.endOfFrame.size())
        world.endOfFrame.erase(world.endOfFrame.begin() + static_cast<long>(hook));
    display.Detach();
    return result;
}

}  // namespace engine::backend
