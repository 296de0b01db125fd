#include "game/profile/loader.h"

#include <cassert>

#include "engine/world.h"
#include "game/profile/player.h"

void Loader::Awake() {
    if (Player::instance) return;  // a later visit of the intro scene
    assert(player && "the intro scene gives the Loader its profile template");
    if (player) engine::Instantiate(*player);
}
