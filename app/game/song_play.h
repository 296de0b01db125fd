#pragma once
#include <string>

#include "app/game/app_options.h"

namespace engine {
class World;
}

namespace app {

// The song-play side of the command line: the profile for a run that does not start in the intro
// scene, --song, --autoplay and --report.
//
// Before the first scene is loaded. False with a message for a --song that is not in the
// catalogue or a malformed --autoplay mode.
bool PrepareSongPlay(engine::World& world, const AppOptions& options, std::string* error);
// After the frames: writes the report when one was asked for. False with a message when the file
// cannot be written.
bool WriteSongPlayReport(const AppOptions& options, std::string* error);

}  // namespace app
