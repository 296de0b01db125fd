#pragma once
#include "engine/math.h"

namespace engine {

// The canvas every screen is laid out on: 1080 x 1920 canvas units, portrait, centred on the world
// origin. It is scaled uniformly to fit the window (letterboxed), and one world unit is 192 canvas
// units, so the orthographic main camera (half-height 5 world units) sees the canvas exactly.
struct CanvasMetrics {
    static constexpr float kWidth = 1080;
    static constexpr float kHeight = 1920;
    static constexpr float kUnitsPerWorldUnit = 192;
    static constexpr float kOrthographicSize = 5;
};

struct ScreenState {
    int width = 540;   // pixels
    int height = 960;  // pixels

    // Pixels per canvas unit, and the lower-left pixel of the canvas inside the window.
    float pixelsPerCanvasUnit() const;
    Vec2 canvasOrigin() const;
};

struct Screen {
    static int width();
    static int height();
};

// The main camera's conversions. Screen positions are pixels from the bottom left, y up.
struct Camera {
    static Vec3 ScreenToWorldPoint(Vec3 screen);
    static Vec3 WorldToScreenPoint(Vec3 world);
    static Vec2 ScreenToCanvas(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvas);
    static float orthographicSize() { return CanvasMetrics::kOrthographicSize; }
};

}  // namespace engine
