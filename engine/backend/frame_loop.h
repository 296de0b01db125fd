#pragma once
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
FrameLoopResult RunFrameLoop(World& world, Display& display, const FrameLoopOptions& options);

}  // namespace engine::backend
