#include "game/services/daily_rewards_ad.h"

void DailyRewardsAd::Play(std::function<void()> onRewarded) {
    onRewarded_ = std::move(onRewarded);
    ShowRewarded();
}

// A reward is paid once: a second close cannot claim the rung again.
void DailyRewardsAd::UserRewarded() {
    auto onRewarded = std::move(onRewarded_);
    onRewarded_ = nullptr;
    if (onRewarded) onRewarded();
}
