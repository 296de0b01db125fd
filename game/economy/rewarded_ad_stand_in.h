#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_spawner.h"
#include "game/economy/health_popup.h"

// Stands in for the rewarded advertisements of the menu scene (a song behind an advertisement, a
// life from the lives popup, coins from the coins popup) until the game carries an advertisement
// service. ShowRewarded grants the reward at once, through the same UserRewarded that the
// service's reward event will call; swapping in the real players changes only this component.
class RewardedAdStandIn : public engine::Component {
  public:
    enum class Reward {
        Song,   // the song stored in lastSelectedLevel: played at once, or the lives popup when no
                // life is left
        Life,   // the lives popup's advertisement offer
        Coins,  // the coins popup's advertisement offer, with the coin burst
    };
    Reward reward = Reward::Song;
    engine::Ref<engine::GameObject> loadingPanel, healthPopup;  // Song
    engine::Ref<HealthPopup> health;                            // Life
    engine::Ref<CoinsSpawner> coinsSpawner;                     // Coins
    engine::Ref<CoinsManager> coinsManager;                     // Coins

    void ShowRewarded();
    // The earned reward; every earned advertisement also starts the interstitial counter over.
    void UserRewarded();
};
