#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/economy/health_popup.h"
#include "game/services/rewarded_ad_player.h"

// The lives popup's rewarded advertisement: watched to the end, it gives a life.
class RewardedHealth : public RewardedAdPlayer {
  public:
    engine::Ref<engine::GameObject> healthPopup;
    engine::Ref<HealthPopup> health;

    void UserRewarded() override;
};
