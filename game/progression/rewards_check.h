#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/economy/meters.h"
#include "game/profile/local_time.h"
#include "game/progression/quests_database.h"
#include "game/progression/reward_icons.h"
#include "game/progression/reward_sparkle.h"
#include "game/ui/right_to_left_text.h"

// Three timed grants of the menu, each a routine of this component:
//  - the reward offers of the statistics quests: every 11 seconds the player's lifetime figures are
//    held against the quests open for this player, and a quest whose target is met opens the
//    reward panel with its reward until it is claimed (once per player, for good);
//  - the upkeep of the gold status, switched off once its end moment has passed;
//  - the free gem, one every 30 days from the moment the profile keeps.
//
// A keep-a-score quest is offered once its window has closed with its statistic still at the
// target; a statistic that has dropped below by then earns nothing (the quest stays unrewarded and
// is offered whenever the statistic is back at the target).
class RewardsCheck : public engine::Component, public RewardIcons {
  public:
    std::shared_ptr<const QuestsDatabase> questsDB;
    engine::Ref<engine::GameObject> infoPopup;
    engine::Ref<engine::GameObject> checkButton;  // the quests panel's secret-word check
    engine::Ref<engine::GameObject> form;         // the quests panel's secret-word form
    engine::Ref<engine::GameObject> gemWinPanel;
    engine::Ref<engine::GameObject> statsPanel;
    engine::Ref<RightToLeftText> infoTitle, infoDesc1;
    engine::Ref<RewardSparkle> fx;  // plays when coins are granted
    // RewardedAds.AdRequest(type) of the scene: type 5 plays an advertisement whose earned reward
    // calls QuestReward(adRequest). Empty when the scene has no advertisements.
    std::function<void(int type)> requestRewardedAd;
    engine::Ref<engine::GameObject> rewardsCanvas;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> gemsCounter, gemsCounterFace;
    engine::Ref<engine::Text> claimButtonText;
    engine::Ref<engine::Text> otherGemCounterText, otherGemCounterTextFace;
    engine::Ref<RightToLeftText> rewardTitle, rewardAmountText;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::GameObject> rewardsNotification;
    engine::Ref<engine::GameObject> noMoreRewardsPanel;
    engine::Ref<engine::GameObject> rewardsPanel;
    engine::Ref<Meters> meters;

    std::vector<int32_t> quests;  // indices of the quests open for this player
    LocalTime::Moment currentDatetime{}, joinedDateTime{};
    double elapsedDays = 0;  // days since Day_Joined, taken when the list is built
    int32_t adRequest = 0;   // quest whose claim waits for an advertisement

    void Awake() override;
    void Start() override;

    // Grants quest `adRequest`; the advertisement calls it once its reward is earned.
    void AdServed();
    // Grants quest `i`: the change of its reward kind, the screen that tells of it, and the mark
    // that it was rewarded.
    void QuestReward(int i);

    // One pass of the offers over the open quests (the loop runs it every 11 seconds).
    void OfferPass();

  private:
    engine::Routine BuildActiveList();
    engine::Routine OfferLoop();
    engine::Routine FreeGem();
    void OpenRewardPanel(int i);
    void RequestClaim(int i);
    void UpdateGoldStatus();
    void GrantFreeGemIfDue();
};
