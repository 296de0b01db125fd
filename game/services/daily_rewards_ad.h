#pragma once
#include <functional>

#include "game/services/rewarded_ad_player.h"

// The daily reward ladder's rewarded advertisement: the ladder hands it what to do once the
// advertisement has been watched (claim the ready rung), and it plays one.
class DailyRewardsAd : public RewardedAdPlayer {
  public:
    void Play(std::function<void()> onRewarded);
    void UserRewarded() override;

  private:
    std::function<void()> onRewarded_;
};
