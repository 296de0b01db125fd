#include "engine/backend/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/backend/display.h"
#include "engine/background_work.h"
#include "engine/settings.h"
#include "engine/world.h"

namespace engine::backend {
namespace {
constexpr double kFixedStep = 1.0 / 60.0;
constexpr double kLongestFrame =
    0.1;  // seconds: a stall (window dragged, debugger) is not replayed at once
constexpr double kEpsilon = 1e-9;
}  // namespace

FrameLoop::FrameLoop(World& world, Display& display, FrameLoopOptions options)
    : world_(world),
      display_(display),
      options_(std::move(options)),
      wantShot_(!options_.screenshotPath.empty()) {
    display_.Attach(world_);
    start_ = world_.time.realtimeSinceStartup;
    world_.endOfFrame.push_back([this] { EndOfFrame(); });
    hook_ = world_.endOfFrame.size() - 1;
    last_ = due_ = Clock::now();
    sceneAsked_ = options_.sceneAskedAt.value_or(last_);
    timesShown_ = Settings::Has("log.sceneTimes") && Settings::GetBool("log.sceneTimes");
    if (options_.seconds && *options_.seconds <= 0) over_ = true;
    if (!over_) Prefetch();  // the scene built before the loop
}

FrameLoop::~FrameLoop() {
    if (hook_ < world_.endOfFrame.size())
        world_.endOfFrame.erase(world_.endOfFrame.begin() + static_cast<long>(hook_));
    display_.Detach();
}

double FrameLoop::Elapsed() const { return world_.time.realtimeSinceStartup - start_; }

void FrameLoop::EndOfFrame() {
    if (world_.scenes.pending && !loadAsked_) {
        loadAsked_ = true;  // the load happens at the end of this frame
        sceneAsked_ = Clock::now();
    }
    const bool shotDue = wantShot_ && !result_.screenshotTaken &&
                         Elapsed() >= options_.screenshotAtSeconds - kEpsilon;
    if (display_.isWindow() || shotDue) display_.Draw();
    drawnLoad_ = world_.scenes.loadCount;  // before a load asked in this frame replaces it
    if (!shotDue) return;
    result_.screenshotTaken = true;
    std::string error;
    if (!display_.SavePng(options_.screenshotPath, &error)) {
        result_.ok = false;
        result_.error = options_.screenshotPath + ": " + error;
    }
}

bool FrameLoop::Step() {
    if (over_) return false;
    if (!display_.PollEvents()) {
        over_ = true;
        return false;
    }
    double dt = kFixedStep;
    if (!options_.fixedStep) {
        // Hold the frame rate the game asked for (vsync, where there is one, paces us as well).
        // Frames are due on a fixed schedule, so a late wake-up is not carried into every later
        // frame; after a stall the schedule starts again from now.
        const int fps = world_.time.targetFrameRate > 0 ? world_.time.targetFrameRate : 60;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (result_.frames == 0) {
            // The first frame is due at once (a scene shows as soon as it is built), and lasts
            // one period like the frames after it.
            due_ = last_ = Clock::now();
            dt = std::chrono::duration<double>(period).count();
        } else {
            due_ += period;
            if (!options_.pacedByCaller && Clock::now() < due_) std::this_thread::sleep_until(due_);
            const auto now = Clock::now();
            if (now - due_ > period) due_ = now;
            dt = std::min(kLongestFrame, std::chrono::duration<double>(now - last_).count());
            last_ = now;
        }
    } else if (BackgroundWork::Pending() && !options_.pacedByCaller) {
        // A headless run waiting for a download keeps to real time, so the wait lasts as long on
        // the game's clock as it does on the network's.
        std::this_thread::sleep_for(std::chrono::duration<double>(kFixedStep));
    }
    world_.Step(dt);
    ++result_.frames;
    Prefetch();
    if (display_.isWindow()) {
        display_.Present();
        Shown();
    }
    BetweenFrames::Run();
    if (!result_.ok || world_.quitRequested) over_ = true;
    if (options_.seconds && Elapsed() >= *options_.seconds - kEpsilon) over_ = true;
    // A headless run with nothing else to wait for ends with its screenshot.
    if (options_.fixedStep && !options_.seconds && wantShot_ && result_.screenshotTaken)
        over_ = true;
    return !over_;
}

void FrameLoop::Prefetch() {
    // A scene built in the frame just run is drawn at the end of the next one: its pictures are
    // read meanwhile. Headless, only a screenshot draws anything.
    if (prefetchedLoad_ == world_.scenes.loadCount || !(display_.isWindow() || wantShot_)) return;
    prefetchedLoad_ = world_.scenes.loadCount;
    display_.Prefetch();
}

void FrameLoop::Shown() {
    if (shownLoad_ == drawnLoad_) return;
    shownLoad_ = drawnLoad_;
    loadAsked_ = false;
    if (!timesShown_) return;
    const auto now = Clock::now();
    std::fprintf(stderr,
                 "First frame of %s shown %.1f ms after its load was asked (at %.6f s on the "
                 "monotonic clock)\n",
                 world_.scenes.activeScene.c_str(),
                 std::chrono::duration<double, std::milli>(now - sceneAsked_).count(),
                 std::chrono::duration<double>(now.time_since_epoch()).count());
}

FrameLoopResult RunFrameLoop(World& world, Display& display, const FrameLoopOptions& options) {
    FrameLoop loop(world, display, options);
    while (loop.Step()) {
    }
    return loop.result();
}

}  // namespace engine::backend
