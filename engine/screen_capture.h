#pragma once
#include <functional>
#include <string>

namespace engine {

class World;

// Pictures of the drawn frame, for sharing the end-of-song screen. Whatever draws a world (the
// window or the offscreen picture of the backend) answers for it; a world that nothing draws has
// no picture to give, and the calls fail.
struct ScreenCapture {
    // The current world's frame as drawn now, encoded as PNG; empty when nothing draws it. Call it
    // at the end of a frame (from an end-of-frame routine) so the frame is complete.
    static std::string CaptureScreenshotAsPNG();
    // The same, written to a file (replaced atomically).
    static bool CaptureScreenshot(const std::string& path, std::string* error = nullptr);

    // The backend's side: how to draw and encode a world's frame. One capturer per world.
    using Capturer = std::function<std::string()>;
    static void SetCapturer(const World& world, Capturer capturer);
    static void ClearCapturer(const World& world);
};

}  // namespace engine
