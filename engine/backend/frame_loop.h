#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace engine::backend {

class Display;

struct FrameLoopOptions {
    // Frames of exactly 1/60 s, run as fast as they can be computed, drawn only when a picture is
    // asked for. Otherwise frames follow the real clock and every one is drawn and shown.
    bool fixedStep = false;
    // Stop after this much time (simulated or real); none: until the game quits or the window
    // closes. 0 runs no frame: the scene is built and the run ends.
    std::optional<double> seconds;
    std::string screenshotPath;      // empty: no screenshot
    double screenshotAtSeconds = 0;  // the first frame that ends at or after this time is saved
    // The caller starts each frame when the screen is ready for one (a browser's animation
    // frames), so a frame never sleeps to hold the frame rate.
    bool pacedByCaller = false;
    // When the scene the world holds at the start was asked for (none: the loop's start). In a
    // window, with the setting "log.sceneTimes" on, the first frame shown of each scene is written
    // to standard error with its time since its load was asked: "First frame of GameScene shown
    // 84.2 ms after its load was asked (at 1234.567890 s on the monotonic clock)".
    std::optional<std::chrono::steady_clock::time_point> sceneAskedAt;
};

struct FrameLoopResult {
    bool ok = true;
    std::string error;  // when not ok: what went wrong (the screenshot could not be saved...)
    long frames = 0;
    bool screenshotTaken = false;
};

// The game's main loop: pass the window's events into input, step the world one frame, draw it at
// the end of that frame (so the picture shows the frame's finished state, before the objects
// destroyed in it go and before a scene load replaces it), save the screenshot when its time has
// come, show it. Ends when the time is up, the game quits (Application::Quit) or the window is
// closed.
//
// Step runs one frame; a desktop loops on it, a browser calls it from its animation frames.
class FrameLoop {
  public:
    FrameLoop(World& world, Display& display, FrameLoopOptions options);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs a frame, unless the run is already over; true while more frames are to come.
    bool Step();
    const FrameLoopResult& result() const { return result_; }

  private:
    using Clock = std::chrono::steady_clock;
    double Elapsed() const;
    void EndOfFrame();
    // After a frame is shown: the first of a scene is logged when asked.
    void Shown();
    void Prefetch();

    World& world_;
    Display& display_;
    FrameLoopOptions options_;
    FrameLoopResult result_;
    bool wantShot_;
    bool over_ = false;
    double start_;
    Clock::time_point last_;
    Clock::time_point due_;  // when the next frame should start
    size_t hook_;
    // How long a scene takes to show: from its load being asked to its first frame on screen.
    bool timesShown_ = false;
    Clock::time_point sceneAsked_;
    bool loadAsked_ = false;
    int drawnLoad_ = -1, shownLoad_ = -1;  // the scene loads whose frames were drawn, shown
    int prefetchedLoad_ = -1;              // the scene load whose pictures are being read
};

// Runs the frames until the run is over.
FrameLoopResult RunFrameLoop(World& world, Display& display, const FrameLoopOptions& options);

}  // namespace engine::backend
