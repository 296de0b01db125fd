/*
 * Offers the rewards of a ladder one at a time, each after a wait counted from the last claim.
 * Awake takes the current rung from the profile, and Start begins a loop that compares the stored
 * claim moment with the clock and calls MakeReady when the wait is over. A claim pays into the
 * profile, moves to the next rung and stores a new moment, which starts the next wait. While
 * isRewardReady is set, the loop leaves the offer as it is.
 */
#include "game/progression/daily_rewards.h"

#include <chrono>
#include <string>

#include "engine/log.h"
#include "game/economy/meters.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"
#include "game/progression/stored_moment.h"

using DailyRewardsSystem::Reward;
using DailyRewardsSystem::RewardType;

void DailyRewards::Awake() {
    Player* p = Player::instance.get();
    if (!p) {
        engine::LogError("DailyRewards: no player profile");
        return;
    }
    nextRewardIndex = p->Next_Reward_Index;
    if (openButton) {
        // Clearing first keeps one click from running the handler twice if the button already had
        // it; it drops the button's other code-added listeners too.
        openButton->onClick.RemoveAllListeners();
        openButton->onClick.AddListener(this, &DailyRewards::OnOpenButtonClick);
    }
    // A claim moment that cannot be read counts as none: the wait starts again from now, so a
    // broken save never hands out a reward early.
    if (!ReadStoredMoment(p->Reward_Claim_Datetime.value_or(""), "Reward_Claim_Datetime")) {
        // Saved at once, so that closing the game before the first claim does not start the wait
        // over at the next launch.
        p->Reward_Claim_Datetime = LocalTime::NowString();
        p->SavePlayerData();
    }
}

// Routines run only once the component is running, so the loop begins here rather than on waking.
void DailyRewards::Start() {
    // Ends a loop that may already be running, so that two never check side by side.
    StopAllCoroutines();
    StartCoroutine(CheckLoop());
}

engine::Routine DailyRewards::CheckLoop() {
    co_await engine::WaitForSeconds{2};
    engine::Log("Checking");
    while (true) {
        // Fetched again on each turn, because the profile may have gone away while the loop was
        // waiting.
        Player* p = Player::instance.get();
        if (p && !isRewardReady) {
            const auto claimed =
                ReadStoredMoment(p->Reward_Claim_Datetime.value_or(""), "Reward_Claim_Datetime");
            if (claimed) {
                // Keeps fractions of an hour: 90 minutes count as 1.5. If the clock was set back
                // to before the claim, the result is negative and a positive delay is not reached.
                const float hours = static_cast<float>(
                    std::chrono::duration<double, std::ratio<3600>>(LocalTime::Now() - *claimed)
                        .count());
                engine::Log(std::to_string(hours));
                if (hours >= nextRewardDelay) {
                    MakeReady();
                    engine::Log("Reward is Due");
                }
            }
        }
        // Stands outside the conditions so that every turn waits; without it a missing profile
        // would keep the loop spinning and block the game.
        co_await engine::WaitForSeconds{checkForRewardDelay};
    }
}

// Gives null, with a logged error, when there is no ladder or the index is outside it. The pointer
// leads into the ladder's own list and is not the caller's to free.
const Reward* DailyRewards::CurrentRung() const {
    if (!rewardsDB || nextRewardIndex < 0 || nextRewardIndex >= rewardsDB->rewardsCount()) {
        engine::LogError("Daily reward ladder: rung " + std::to_string(nextRewardIndex) +
                         " is not on the ladder");
        return nullptr;
    }
    return &rewardsDB->rewards[static_cast<size_t>(nextRewardIndex)];
}

void DailyRewards::MakeReady() {
    const Reward* rung = CurrentRung();
    if (!rung) {
        // A save from a longer ladder: start it again from its first rung.
        nextRewardIndex = 0;
        rung = CurrentRung();
        // Still no rung means that the ladder is missing or empty; isRewardReady stays false, so
        // the loop tries again after its next wait. An index reset above reaches the profile only
        // with a claim.
        if (!rung) return;
    }
    isRewardReady = true;
    if (noMoreRewardsPanel) noMoreRewardsPanel->SetActive(false);
    if (rewardsNotification) rewardsNotification->SetActive(true);
    if (rewardsPanel) rewardsPanel->SetActive(true);
    if (rewardImage) {
        // Types other than metals and coins show the gem icon, in step with the default case of
        // OnClaimButtonClick, which pays gems.
        rewardImage->sprite = rung->Type == RewardType::Metals  ? iconMetalsSprite
                              : rung->Type == RewardType::Coins ? iconCoinsSprite
                                                                : iconGemsSprite;
    }
    if (title) title->SetText("مبروك!");
    if (description) description->SetText("+" + std::to_string(rung->Amount));
}

void DailyRewards::OnClaimButtonClick() {
    Player* p = Player::instance.get();
    const Reward* rung = CurrentRung();
    if (!p || !rung) return;
    switch (rung->Type) {
        case RewardType::Metals:
            // AddToCounter stops at the int32 limits, so a reward cannot turn a very large balance
            // negative.
            AddToCounter(p->metal, rung->Amount);
            break;
        case RewardType::Coins:
            AddToCounter(p->coins, rung->Amount);
            if (coinsCollected) coinsCollected->Play();
            break;
        default:
            AddToCounter(p->gems, rung->Amount);
            break;
    }
    isRewardReady = false;
    if (meters) meters->UpdateMeters();
    if (noMoreRewardsPanel) noMoreRewardsPanel->SetActive(true);
    if (rewardsNotification) rewardsNotification->SetActive(false);
    if (rewardsPanel) rewardsPanel->SetActive(false);
    // After the last rung the ladder begins again: with 7 rungs, index 6 becomes 7 and then 0.
    if (++nextRewardIndex >= rewardsDB->rewardsCount()) nextRewardIndex = 0;
    p->Next_Reward_Index = nextRewardIndex;
    p->Reward_Claim_Datetime = LocalTime::NowString();
    // Comes after the payout, the new rung and the claim moment are all set, so that one save
    // covers them together.
    p->SavePlayerData();
}

void DailyRewards::ShowRewarded() {
    if (!playRewardedAd) return;
    // The ad may finish after this component is destroyed. The callback asks the Ref whether it
    // still exists, where a captured `this` would dangle.
    engine::Ref<DailyRewards> self(this);
    playRewardedAd([self] {
        if (DailyRewards* rewards = self.get()) rewards->UserRewarded();
    });
}

void DailyRewards::UserRewarded() {
    OnClaimButtonClick();
    // The claim has already saved the profile, so the reset of showAdIndex needs a save of its
    // own. It happens even if the claim returned early for lack of a rung.
    if (Player* p = Player::instance.get()) {
        p->showAdIndex = 0;
        p->SavePlayerData();
    }
}

void DailyRewards::OnOpenButtonClick() {
    if (rewardsCanvas) rewardsCanvas->SetActive(true);
}
