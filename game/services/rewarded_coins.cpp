#include "game/services/rewarded_coins.h"

#include "game/economy/coins_manager.h"
#include "game/economy/coins_spawner.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

void RewardedCoins::UserRewarded() {
    // The burst plays as the spawner is enabled; one already enabled plays again.
    if (CoinsSpawner* burst = coinsSpawner.get()) {
        if (burst->enabled)
            burst->Animate();
        else
            burst->enabled = true;
    }
    Player& player = *Player::instance;
    player.showAdIndex = 0;
    AddToCounter(player.coins, 30);
    if (coinsManager) coinsManager->UpdateCoins();
}
