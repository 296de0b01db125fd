#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"

namespace engine::testing {

// A fresh headless world for one test: its own clock (1/60 s per frame), its own data and cache
// folders in a new temporary folder, the shipped assets and settings, and a capture of the log.
// Nothing leaks from one test to the next, singletons included, because they die with the world.
class HeadlessWorld {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    HeadlessWorld();
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    World& world() { return *world_; }
    LogCapture& log() { return log_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& cacheDir() const { return cacheDir_; }
    const std::string& tempDir() const { return tempDir_; }

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of simulated time have passed.
    void StepSeconds(double seconds);
    // Steps until the condition holds; false if it still does not after `maxSeconds`.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds = 30);

    // Builds a registered scene now, as the first scene of a run is loaded.
    void LoadScene(const std::string& name);

    // Touches at canvas positions (canvas units, origin at the centre); they take effect in the
    // next frame. Given `afterFrameSeconds` (0 to one frame), the event happened that long after
    // the last frame, as a real finger comes down between frames; otherwise at the next frame.
    void BeginTouch(int fingerId, Vec2 canvas,
                    std::optional<double> afterFrameSeconds = std::nullopt);
    void MoveTouch(int fingerId, Vec2 canvas,
                   std::optional<double> afterFrameSeconds = std::nullopt);
    void EndTouch(int fingerId, std::optional<double> afterFrameSeconds = std::nullopt);
    void CancelTouch(int fingerId);
    // A key of the keyboard goes down, in the next frame or that long after the last one.
    void PressKey(std::optional<double> afterFrameSeconds = std::nullopt);
    // Begins a touch, steps a frame, ends it and steps another.
    void Tap(Vec2 canvas, int fingerId = 0);
    // Taps the centre of an object (a button) found by its path from a root; false if none.
    bool Click(const std::string& path);
    static Vec2 CanvasOf(const GameObject& obj);

  private:
    std::optional<double> MomentAfterFrame(std::optional<double> seconds) const;
    std::string tempDir_, dataDir_, cacheDir_;
    LogCapture log_;
    std::unique_ptr<World> world_;
    std::map<int, Vec2> touchAt_;
};

}  // namespace engine::testing
