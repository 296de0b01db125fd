#pragma once
#include "app/game/app_options.h"

namespace app {

// Exit codes of `zarvello`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // no window, a folder or a screenshot that cannot be written
inline constexpr int kExitBadInput = 2;  // bad command line, settings file or setting

// Sets up the folders and settings, opens the window (or the offscreen picture when headless),
// loads the first scene and runs the frames. Returns the exit code; messages go to stderr.
int RunGame(const AppOptions& options);

}  // namespace app
