// The rewards, quests and statistics as the menu scene carries them: its header's gift and
// statistics buttons, their marks, and the routines that run while the menu is open.
#include <gtest/gtest.h>

#include <chrono>

#include "game/profile/local_time.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/stats_controller.h"
#include "tests/game/ui/menu_fixture.h"

namespace menu_test {
namespace {

using namespace std::chrono_literals;

// Drives the rewards popup, quest offer and statistics screen through the open menu, as a player's
// clicks would. Each test first writes the player's saved fields, then calls OpenMenu, then steps
// simulated time until the menu's timed checks have run. What follows is judged by which objects
// are active and by the texts they show.
class MenuProgressionTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddSong("أ");
    }
    // False for a path that finds nothing as well as for an object switched off, itself or through
    // a parent.
    bool Shown(const std::string& path) {
        engine::GameObject* o = hw.world().Find(path);
        return o && o->activeInHierarchy();
    }
    // ASSERT_TRUE in a helper returns from the helper only, so after a failed click the test goes
    // on and its later checks may fail too.
    void Click(const std::string& path) { ASSERT_TRUE(hw.Click(path)) << path; }
    // Gives the text as drawn, so compare it with a Shaped() string, not plain digits.
    std::string Meter(const char* name) {
        return hw.world()
            .Find(std::string("Canvas/Header/MeterBar/") + name + "/Face/Value")
            ->GetComponent<engine::Text>()
            ->text;
    }
};

TEST_F(MenuProgressionTest, TheGiftButtonsMarkLightsWhenTheDailyGiftIsReadyAndItsClaimShows) {
    player->Reward_Claim_Datetime = LocalTime::ToString(LocalTime::Now() - 24h);
    const int coins = player->coins;
    OpenMenu();
    const std::string mark = "Canvas/Header/Buttons/RewardsButton/Mark";
    // No time has been stepped since OpenMenu here, so the mark must still be dark.
    EXPECT_FALSE(Shown(mark));
    hw.StepSeconds(2.5);  // the first check
    EXPECT_TRUE(Shown(mark));
    Click("Canvas/Header/Buttons/RewardsButton");
    ASSERT_TRUE(Shown("Canvas/RewardsCanvas/Card/RewardsPanel"));
    hw.StepSeconds(0.4);  // the popup pops in
    Click("Canvas/RewardsCanvas/Card/RewardsPanel/ClaimButton");
    // The claim adds 50 to the saved coins, and the header's meter must follow without a further
    // step.
    EXPECT_EQ(player->coins, coins + 50);
    EXPECT_EQ(Meter("Coins"), Shaped(std::to_string(coins + 50)));
    EXPECT_FALSE(Shown(mark));
    EXPECT_TRUE(Shown("Canvas/RewardsCanvas/Card/NoMoreRewardsPanel"));
    Click("Canvas/RewardsCanvas/Card/CloseButton");
    hw.StepSeconds(0.3);  // it shrinks away
    EXPECT_FALSE(Shown("Canvas/RewardsCanvas"));
}

TEST_F(MenuProgressionTest, TheStatisticsButtonOpensTheScreenAndAQuestRewardLightsItsMark) {
    player->Day_Joined = LocalTime::ToString(LocalTime::Now() - 24h);
    player->score = 1200;  // our thousand-hits quest
    player->all = 1500;
    OpenMenu();
    hw.StepSeconds(6);  // the first offer pass
    ASSERT_TRUE(Shown("Canvas/QuestRewardCanvas"));
    EXPECT_TRUE(Shown("Canvas/Header/Buttons/StatsButton/Mark"));
    Click("Canvas/QuestRewardCanvas/Card/CloseButton");
    hw.StepSeconds(0.3);  // it shrinks away

    Click("Canvas/Header/Buttons/StatsButton");
    EXPECT_TRUE(Shown("Canvas/StatsScreen/StatsPanel"));
    EXPECT_FALSE(Shown("Canvas/Header/Buttons/StatsButton/Mark"));
    hw.StepSeconds(1);
    EXPECT_EQ(StatsController::instance->hitsText->text, Shaped("1,200"));
    Click("Canvas/StatsScreen/Tabs/QuestsTab");
    hw.StepSeconds(0.5);
    EXPECT_TRUE(Shown("Canvas/StatsScreen/QuestsPanel/Quest0"));
    Click("Canvas/StatsScreen/CloseButton");
    // No step precedes this check: unlike the rewards popup, this screen must be gone as soon as
    // it is closed.
    EXPECT_FALSE(Shown("Canvas/StatsScreen"));
}

}  // namespace
}  // namespace menu_test
