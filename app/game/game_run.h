#pragma once
#include <memory>

#include "app/game/app_options.h"

namespace engine {
class World;
namespace backend {
class Display;
class FrameLoop;
}  // namespace backend
}  // namespace engine

namespace app {

class ScratchData;

// Exit codes of `zarvello`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // no window, a folder or a screenshot that cannot be written
inline constexpr int kExitBadInput = 2;  // bad command line, settings file or setting

// One run of the game, in three steps so that a browser can drive its frames: Open sets up the
// folders and settings, opens the window (or the offscreen picture when headless) and loads the
// first scene; Step runs one frame; Close writes the report once the frames are over. Messages go
// to stderr.
class GameRun {
  public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // kExitOk, or the exit code of what failed.
    int Open(const AppOptions& options);
    // One frame; false once the run is over.
    bool Step();
    // The exit code of the run. The world stays until the run is destroyed.
    int Close();
    // The window (or the offscreen picture) takes a new size in pixels; the screens follow it.
    void Resize(int width, int height);

    engine::World* world() const { return world_.get(); }

  private:
    AppOptions options_;
    std::unique_ptr<ScratchData> scratch_;  // a replay's copy of the data folder (goes last)
    std::unique_ptr<engine::backend::Display> display_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::backend::FrameLoop> loop_;
};

// Opens the run, runs its frames to the end and closes it. Returns the exit code.
int RunGame(const AppOptions& options);

}  // namespace app
