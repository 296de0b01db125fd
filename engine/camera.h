#pragma once
#include "engine/math.h"

namespace engine {

// The canvas every screen is laid out on: 1080 x 1920 canvas units, portrait, centred on the world
// origin. It is scaled uniformly to fit the window, and one world unit is 192 canvas units, so the
// orthographic main camera (half-height 5 world units) sees the canvas exactly on a 9:16 screen.
// A taller phone (up to 9:21) sees more of the canvas above and below those 1920 units, where the
// screens' backgrounds reach; a wider window or a still taller one shows bars beside the canvas.
struct CanvasMetrics {
    static constexpr float kWidth = 1080;
    static constexpr float kHeight = 1920;
    static constexpr float kTallestHeight = 2520;  // 9:21: the most of the canvas a screen shows
    static constexpr float kUnitsPerWorldUnit = 192;
    static constexpr float kOrthographicSize = 5;
};

struct ScreenState {
    int width = 540;   // pixels
    int height = 960;  // pixels

    // Pixels per canvas unit.
    float pixelsPerCanvasUnit() const;
    // The canvas units the screen shows, centred on the canvas: 1080 wide, 1920 to 2520 tall.
    Vec2 visibleCanvasSize() const;
    // The lower-left pixel of the shown canvas inside the window.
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
