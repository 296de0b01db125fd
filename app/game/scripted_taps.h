#pragma once
#include <functional>
#include <vector>

#include "app/game/app_options.h"

namespace engine {
class World;
}

namespace app {

// Plays the --tap taps: each finger goes down in the first frame that begins at or after its time
// (real seconds since the start, whatever the game's time scale) and lifts in the next, at its
// canvas point, as the player's finger would. Returns whether any tap is still to come.
std::function<bool()> ScheduleTaps(engine::World& world, const std::vector<ScriptedTap>& taps);

}  // namespace app
