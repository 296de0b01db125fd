/*
 * Drives a DailyRewards component through its checks in a headless world and looks at the profile,
 * the panels and the saved file afterwards. Two clocks matter: StepSeconds runs the world's clock,
 * which brings the next check round, while Advance moves the device's clock, against which the
 * last claim is measured. A test therefore sets the profile first, calls Open, and after an
 * Advance steps the world far enough for a check to notice it. The ladder of three rungs built in
 * Open supplies the amounts expected from a claim.
 */
#include "game/progression/daily_rewards.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/profile/save_manager.h"
#include "game/progression/stored_moment.h"
#include "progression_fixture.h"

namespace {

using namespace std::chrono_literals;
using DailyRewardsSystem::RewardType;

class DailyRewardsTest : public progression_test::ProgressionTest {
  protected:
    DailyRewards* rewards = nullptr;
    engine::GameObject *notification = nullptr, *panel = nullptr, *noMore = nullptr,
                       *canvas = nullptr;

    // The ladder's component and the pieces it shows; it wakes once everything is set, as the
    // scene data would have it.
    void Open() {
        engine::World& w = hw.world();
        notification = &w.CreateObject("Notification");
        panel = &w.CreateObject("RewardsPanel");
        noMore = &w.CreateObject("NoMoreRewards");
        canvas = &w.CreateObject("RewardsCanvas");
        // noMore is left as it was created, so finding it inactive later shows that the component
        // hid it.
        for (auto* o : {notification, panel, canvas}) o->SetActive(false);
        engine::GameObject& obj = w.CreateObject("DailyRewards");
        // Added to an active object, the component could wake before its database and panels are
        // assigned.
        obj.SetActive(false);
        rewards = obj.AddComponent<DailyRewards>();
        auto db = std::make_shared<RewardsDatabase>();
        // Rungs count from 0: index 2 is the last, and an index of 3 or more lies past the ladder.
        db->rewards = {{RewardType::Coins, 50}, {RewardType::Metals, 2}, {RewardType::Gems, 1}};
        rewards->rewardsDB = db;
        rewards->rewardsNotification = notification;
        rewards->rewardsPanel = panel;
        rewards->noMoreRewardsPanel = noMore;
        rewards->rewardsCanvas = canvas;
        rewards->title = w.CreateObject("Title").AddComponent<RightToLeftText>();
        rewards->description = w.CreateObject("Description").AddComponent<RightToLeftText>();
        rewards->openButton = w.CreateObject("Open").AddComponent<engine::Button>();
        obj.SetActive(true);
    }
};

TEST_F(DailyRewardsTest, ReadyTwentyThreeHoursAfterTheLastClaimAtTheNextCheck) {
    player->Reward_Claim_Datetime = Moment(-(22h + 59min));
    Open();
    hw.StepSeconds(40);  // the first check, 2 s in, and the next, 30 s later
    EXPECT_FALSE(rewards->isRewardReady);
    EXPECT_FALSE(notification->activeSelf());

    // Only the device's clock moves here. The world stands at 40 s, so the 30 s stepped next take
    // it past the check due at 62 s.
    Advance(1min);  // now 23 h since the claim
    hw.StepSeconds(30);
    EXPECT_TRUE(rewards->isRewardReady);
    EXPECT_TRUE(hw.log().Contains("Reward is Due"));
    EXPECT_TRUE(notification->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(noMore->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());  // the gift button opens it
    EXPECT_EQ(rewards->title->GetText(), "مبروك!");
    EXPECT_EQ(rewards->description->GetText(), "+50");
    rewards->openButton->onClick.Invoke();
    EXPECT_TRUE(canvas->activeSelf());
}

TEST_F(DailyRewardsTest, ClaimingTheLastRungWrapsToTheFirstAndRestartsTheWait) {
    player->Reward_Claim_Datetime = Moment(-24h);
    player->Next_Reward_Index = 2;
    const int gems = player->gems;
    Open();
    hw.StepSeconds(3);
    ASSERT_TRUE(rewards->isRewardReady);
    rewards->OnClaimButtonClick();
    EXPECT_EQ(player->gems, gems + 1);
    EXPECT_EQ(player->Next_Reward_Index, 0);
    EXPECT_FALSE(rewards->isRewardReady);
    EXPECT_FALSE(notification->activeSelf());
    EXPECT_TRUE(noMore->activeSelf());
    // Loading from disk shows that a claim saves by itself; nothing in the test calls
    // SavePlayerData.
    const auto saved = SaveManager::LoadPlayerData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Next_Reward_Index, 0);
    EXPECT_EQ(saved->gems, gems + 1);
    const auto claimed = LocalTime::Parse(saved->Reward_Claim_Datetime.value_or(""));
    ASSERT_TRUE(claimed);
    // The moment is stored to the second and read against the real clock, which a loaded machine
    // running the sanitizer build moves on by seconds meanwhile; a day-old moment is far outside.
    EXPECT_LE(LocalTime::Now() - *claimed, 1min);

    // The check at 32 s falls within these seconds and must not bring the reward back, the claim
    // being only moments old.
    hw.StepSeconds(35);
    EXPECT_FALSE(rewards->isRewardReady);
    Advance(23h);
    hw.StepSeconds(30);
    ASSERT_TRUE(rewards->isRewardReady);
    EXPECT_EQ(rewards->description->GetText(), "+50");  // rung 0 again
    const int coins = player->coins;
    rewards->OnClaimButtonClick();
    EXPECT_EQ(player->coins, coins + 50);
    EXPECT_EQ(player->Next_Reward_Index, 1);
}

TEST_F(DailyRewardsTest, AMissingOrUnreadableClaimMomentStartsTheWaitNow) {
    for (const char* stored : {"", "yesterday-ish", "13/45/2026 10:00:00"}) {
        SCOPED_TRACE(stored);
        player->Reward_Claim_Datetime = stored;
        Open();
        // Read before the world is stepped: the moment is replaced while the component wakes, not
        // at the first check.
        const auto set = LocalTime::Parse(player->Reward_Claim_Datetime.value_or(""));
        ASSERT_TRUE(set);
        EXPECT_LE(LocalTime::Now() - *set, 1min);  // real clock, stored to the second
        hw.StepSeconds(35);
        EXPECT_FALSE(rewards->isRewardReady);
        // The old component has to go before the next round opens another, or both would act on
        // the same player.
        engine::Destroy(rewards->gameObject());
        hw.Step();
    }
    EXPECT_TRUE(hw.log().ContainsError("Reward_Claim_Datetime is not a readable date-time"));
}

TEST_F(DailyRewardsTest, ARungIndexPastTheLadderStartsItAgainInsteadOfReadingPastIt) {
    player->Reward_Claim_Datetime = Moment(-30h);
    player->Next_Reward_Index = 9;  // a save from a longer ladder
    Open();
    hw.StepSeconds(3);
    ASSERT_TRUE(rewards->isRewardReady);
    EXPECT_EQ(rewards->description->GetText(), "+50");
    rewards->OnClaimButtonClick();
    EXPECT_EQ(player->Next_Reward_Index, 1);
}

TEST_F(DailyRewardsTest, AClaimLeavesAVeteransFullBalanceAtTheLargestInt32) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Adding 50 to 2147483637 would pass the int32 maximum by 40; the balance must stop at
    // 2147483647 instead of overflowing.
    player->coins = kMax - 10;
    player->Reward_Claim_Datetime = Moment(-24h);
    Open();
    hw.StepSeconds(3);
    ASSERT_TRUE(rewards->isRewardReady);
    rewards->OnClaimButtonClick();  // rung 0: 50 coins
    EXPECT_EQ(player->coins, kMax);
    const auto saved = SaveManager::LoadPlayerData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coins, kMax);
}

}  // namespace
