#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "game/profile/player.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/house_panel.h"

// A fresh headless world with the profile, settings overrides applied as --set gives them, and
// helpers that watch the house advertisement as a player does.
struct AdsRig {
    engine::testing::HeadlessWorld hw;

    explicit AdsRig(const std::vector<std::string>& settings = {});
    Player& player() { return *Player::instance; }

    // The panel of the advertisement showing now, once it is up (within two seconds), or null.
    platform::ads::HousePanel* WaitForAd();
    // Waits out the countdown of the showing advertisement and presses its close button.
    bool WatchToTheEnd();
    bool Active(const std::string& path) {
        engine::GameObject* o = hw.world().Find(path);
        return o && o->activeInHierarchy();
    }
};
