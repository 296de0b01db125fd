#pragma once
#include "engine/ref.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_spawner.h"
#include "game/services/rewarded_ad_player.h"

// The coins popup's rewarded advertisement: watched to the end, it gives 30 coins with the coin
// burst.
class RewardedCoins : public RewardedAdPlayer {
  public:
    engine::Ref<CoinsSpawner> coinsSpawner;
    engine::Ref<CoinsManager> coinsManager;

    void UserRewarded() override;
};
