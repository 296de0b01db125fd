/*
 * Keeps one capture callback per world in a shared map and looks up the current world's callback
 * whenever a picture is asked for.
 */
#include "engine/screen_capture.h"

#include <map>

#include "engine/storage/atomic_file.h"
#include "engine/world.h"

namespace engine {
namespace {
// Built on the first call, so it is ready however early a capturer is set.
std::map<const World*, ScreenCapture::Capturer>& Capturers() {
    static std::map<const World*, ScreenCapture::Capturer> capturers;
    return capturers;
}
}  // namespace

void ScreenCapture::SetCapturer(const World& world, Capturer capturer) {
    // Setting again for the same world replaces its earlier capturer.
    Capturers()[&world] = std::move(capturer);
}

// The key is the world's address, so an entry left behind would answer for a later world placed
// there.
void ScreenCapture::ClearCapturer(const World& world) { Capturers().erase(&world); }

std::string ScreenCapture::CaptureScreenshotAsPNG() {
    if (!World::HasCurrent()) return {};
    auto it = Capturers().find(&World::Current());
    return it == Capturers().end() ? std::string() : it->second();
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, std::string* error) {
    const std::string png = CaptureScreenshotAsPNG();
    // An empty string is the one sign of failure, so a capturer that returns nothing also ends
    // here and no file is written.
    if (png.empty()) {
        if (error) *error = "nothing draws this world, so there is no frame to capture";
        return false;
    }
    return WriteFileAtomic(path, png, error);
}

}  // namespace engine
