#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/economy/meters.h"
#include "game/progression/rewards_database.h"
#include "game/ui/right_to_left_text.h"

// The daily reward ladder of the menu. 23 hours after the last claim the next rung is ready: the
// menu's gift button gets its mark and the rewards canvas shows the rung; claiming it grants the
// rung, steps the ladder on (back to the first rung after the last) and starts the wait again.
// Only the ladder position and the claim moment are kept across launches.
class DailyRewards : public engine::Component {
  public:
    engine::Ref<engine::GameObject> rewardsCanvas;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<RightToLeftText> title;
    engine::Ref<RightToLeftText> description;
    engine::Ref<engine::Button> claimButton;  // bound in the scene data
    engine::Ref<engine::GameObject> rewardsNotification;
    engine::Ref<engine::GameObject> noMoreRewardsPanel;
    engine::Ref<engine::GameObject> rewardsPanel;
    engine::Ref<Meters> meters;
    engine::SpritePtr iconMetalsSprite, iconCoinsSprite, iconGemsSprite;
    std::shared_ptr<const RewardsDatabase> rewardsDB;
    engine::Ref<engine::AudioSource> coinsCollected;
    float nextRewardDelay = 23;      // hours from a claim to the next ready reward
    float checkForRewardDelay = 30;  // seconds between two checks
    // The ladder's own rewarded advertisement: plays one and calls back once its reward is
    // earned (the advertisement service of the scene; empty when there is none).
    std::function<void(std::function<void()> onRewarded)> playRewardedAd;
    int32_t nextRewardIndex = 0;
    bool isRewardReady = false;

    void Awake() override;
    void Start() override;

    // Grants the ready rung. It does not ask whether one is ready: the claim button is only on
    // the screen while one is.
    void OnClaimButtonClick();
    // Claims after a rewarded advertisement watched to its reward.
    void ShowRewarded();
    void UserRewarded();
    void OnOpenButtonClick();

  private:
    engine::Routine CheckLoop();
    void MakeReady();
    // The rung the ladder stands on, or nothing (logged) when the index lies outside it.
    const DailyRewardsSystem::Reward* CurrentRung() const;
};
