/*
 * Converts points between window pixels, canvas units and world units. One uniform scale, the
 * smaller of the window's two ratios to the canvas, drives the conversions, and the world ones go
 * through the canvas ones. The static calls read the current World's screen afresh, so a changed
 * size counts from the next call.
 */
#include "engine/camera.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

float ScreenState::pixelsPerCanvasUnit() const {
    return std::min(width / CanvasMetrics::kWidth, height / CanvasMetrics::kHeight);
}

Vec2 ScreenState::visibleCanvasSize() const {
    const float s = pixelsPerCanvasUnit();
    if (s <= 0) return {CanvasMetrics::kWidth, CanvasMetrics::kHeight};
    // At 540 x 1400 the scale is 0.5, so 2800 units would fit and the clamp keeps 2520.
    return {CanvasMetrics::kWidth,
            std::clamp(height / s, CanvasMetrics::kHeight, CanvasMetrics::kTallestHeight)};
}

Vec2 ScreenState::canvasOrigin() const {
    const float s = pixelsPerCanvasUnit();
    const Vec2 shown = visibleCanvasSize();
    // In that window 1260 pixels are canvas, which leaves 70 below and 70 above.
    return {(width - shown.x * s) / 2, (height - shown.y * s) / 2};
}

int Screen::width() { return World::Current().screen.width; }
int Screen::height() { return World::Current().screen.height; }

Vec2 Camera::ScreenToCanvas(Vec2 p) {
    const ScreenState& s = World::Current().screen;
    const float k = s.pixelsPerCanvasUnit();
    return {(p.x - s.width / 2.0f) / k, (p.y - s.height / 2.0f) / k};
}

Vec2 Camera::CanvasToScreen(Vec2 c) {
    const ScreenState& s = World::Current().screen;
    const float k = s.pixelsPerCanvasUnit();
    return {c.x * k + s.width / 2.0f, c.y * k + s.height / 2.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) {
    Vec2 c = ScreenToCanvas(screen.xy());
    return {c.x / CanvasMetrics::kUnitsPerWorldUnit, c.y / CanvasMetrics::kUnitsPerWorldUnit,
            screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) {
    Vec2 p = CanvasToScreen(
        {world.x * CanvasMetrics::kUnitsPerWorldUnit, world.y * CanvasMetrics::kUnitsPerWorldUnit});
    return {p.x, p.y, world.z};
}

}  // namespace engine
