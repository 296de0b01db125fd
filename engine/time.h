#pragma once
#include <cstdint>

namespace engine {

// The world's clock. The headless backend steps it by exactly 1/60 s per frame; the window
// backend by the measured frame time.
struct TimeState {
    double deltaTime = 0;             // seconds of this frame, scaled
    double unscaledDeltaTime = 0;     // seconds of this frame
    double time = 0;                  // seconds since the world started, scaled
    double realtimeSinceStartup = 0;  // seconds since the world started
    double timeScale = 1;
    int64_t frameCount = 0;
    int targetFrameRate = 60;

    void Advance(double dt) {
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        time += deltaTime;
        realtimeSinceStartup += dt;
        ++frameCount;
    }
};

// The game's view of the current world's clock.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static int64_t frameCount();
    static double timeScale();
    static void SetTimeScale(double scale);
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static const char* version();
    // A phone's screen, played by touch (the browser page, which is made for phones), rather than
    // a desktop with its keyboard and mouse.
    static bool isMobilePlatform();
    // Ends the frame loop after the current frame.
    static void Quit();
    // Whether the game may end itself: a browser page cannot close its tab, and a page whose
    // frames stop is only a frozen picture.
    static bool canQuit();
};

}  // namespace engine
