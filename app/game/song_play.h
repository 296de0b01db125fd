#pragma once
#include <string>

#include "app/game/app_options.h"

namespace engine {
class World;
}

namespace app {

// The song-play side of the command line: the profile for a run that does not start in the intro
// scene, --song, --autoplay, --replay and --report.
//
// Before the first scene is loaded. False with a message for a --song that is not in the
// catalogue, a malformed --autoplay mode, or a --replay that cannot be read or is of no song of
// the catalogue.
bool PrepareSongPlay(engine::World& world, const AppOptions& options, std::string* error);
// After the frames: why the --replay could not be played on its song (touches past its end),
// or empty.
std::string ReplayRefusal(const AppOptions& options);
// After the frames: writes the report when one was asked for. False with a message when the file
// cannot be written.
bool WriteSongPlayReport(const AppOptions& options, std::string* error);

}  // namespace app
