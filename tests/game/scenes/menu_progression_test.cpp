// The rewards, quests and statistics as the menu scene carries them: its header's gift and
// statistics buttons, their marks, and the routines that run while the menu is open.
#include <gtest/gtest.h>

#include <chrono>

#include "game/profile/local_time.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/quest_rules.h"
#include "game/progression/quests.h"
#include "game/progression/stats_controller.h"
#include "tests/game/ui/menu_fixture.h"

namespace menu_test {
namespace {

using namespace std::chrono_literals;

class MenuProgressionTest : public MenuTest {
  protected:
    void SetUp() override {
        LocalTime::offset = 0s;
        MenuTest::SetUp();
        AddSong("أ");
    }
    void TearDown() override { LocalTime::offset = 0s; }
    template <class T>
    T* Component() {
        T* found = nullptr;
        hw.world().ForEachObject([&](engine::GameObject& o) {
            if (auto* c = o.GetComponent<T>()) found = c;
        });
        return found;
    }
    int QuestsCompleted() {
        int n = 0;
        for (int32_t done : player->completedQuests) n += done != 0;
        return n;
    }
    // A quest offer the thousand-hits quest makes, up once the menu's first pass has run.
    void OpenWithAQuestOffer() {
        player->Day_Joined = LocalTime::ToString(LocalTime::Now() - 24h);
        player->score = 1200;
        OpenMenu();
        hw.StepSeconds(6);
        ASSERT_TRUE(Shown("Canvas/QuestRewardCanvas"));
        hw.StepSeconds(0.4);  // the popup pops in
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = hw.world().Find(path);
        return o && o->activeInHierarchy();
    }
    void Click(const std::string& path) { ASSERT_TRUE(hw.Click(path)) << path; }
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

// With an advertisement loaded (as it is by default), a quest's reward waits for the
// advertisement the claim plays, and comes with its reward: the quest is done and its offer
// does not come back.
TEST_F(MenuProgressionTest, AQuestOfferClaimedThroughAnAdvertisementPaysAtItsReward) {
    OpenWithAQuestOffer();
    ASSERT_TRUE(player->adsReady);
    const int coins = player->coins;
    Click("Canvas/QuestRewardCanvas/Card/RewardsPanel/ClaimButton");
    EXPECT_EQ(QuestsCompleted(), 0) << "nothing before the reward";
    ASSERT_TRUE(WatchAdvertisement());
    EXPECT_EQ(QuestsCompleted(), 1);
    EXPECT_GT(player->coins + player->gems + player->metal, coins);
    hw.StepSeconds(15);  // the offers' pass comes round again
    EXPECT_FALSE(Shown("Canvas/QuestRewardCanvas"));
}

TEST_F(MenuProgressionTest, TheSecretWordWonThroughAnAdvertisementPaysAtItsReward) {
    LocalTime::offset = std::chrono::duration_cast<std::chrono::seconds>(
        *LocalTime::Parse("12/03/2026 12:01:00") - std::chrono::system_clock::now());  // week 1
    player->Day_Joined = LocalTime::ToString(LocalTime::Now() - 24h);
    const int coins = player->coins;
    OpenMenu();
    Click("Canvas/Header/Buttons/StatsButton");
    Click("Canvas/StatsScreen/Tabs/QuestsTab");
    hw.StepSeconds(1);
    Quests& quests = *Component<Quests>();
    ASSERT_TRUE(quests.form->activeInHierarchy());
    ASSERT_TRUE(player->adsReady);
    quests.secretWordInput->SetText(*quest_rules::WordOfWeek(*quests.questsDB, 1));
    hw.Tap(engine::testing::HeadlessWorld::CanvasOf(quests.actionButton->gameObject()));
    EXPECT_EQ(player->coins, coins) << "nothing before the reward";
    ASSERT_TRUE(WatchAdvertisement());
    EXPECT_EQ(player->coins, coins + 150);
    EXPECT_EQ(player->completedQuests[0], 1);
}

// adsReady says whether an advertisement is loaded now. After one is watched and the reload finds
// none, the gem-won panel closes at a tap instead of asking for an advertisement that never plays
// (and claims pay at once, as they do without advertisements).
TEST_F(MenuProgressionTest, AfterTheLastAdvertisementTheGemPanelClosesAtATap) {
    OpenWithAQuestOffer();
    ASSERT_TRUE(engine::Settings::Set("ads.fillRate", "0", nullptr));  // the reload finds none
    Click("Canvas/QuestRewardCanvas/Card/RewardsPanel/ClaimButton");
    ASSERT_TRUE(WatchAdvertisement());
    EXPECT_EQ(QuestsCompleted(), 1);
    hw.StepSeconds(1);
    EXPECT_FALSE(player->adsReady);

    engine::GameObject& gemWin = *hw.world().Find("Canvas/GemWinPanel");
    gemWin.SetActive(true);
    hw.StepSeconds(1.5);  // the entrance
    hw.Tap({0, 0});
    hw.Step();
    EXPECT_FALSE(gemWin.activeSelf());
    EXPECT_EQ(platform::ads::AdServices::showingPanel(), nullptr);
}

// A player who leaves the gem-won panel's advertisement early finds the next one loaded at once;
// the panel's next tap closes it instead of playing advertisements until one is watched through.
TEST_F(MenuProgressionTest, TheGemPanelClosesAtTheTapAfterItsAdvertisement) {
    ASSERT_TRUE(engine::Settings::Set("ads.earlyCloseSeconds", "0.3", nullptr));
    OpenMenu();
    hw.StepSeconds(0.5);  // the advertisement loads
    ASSERT_TRUE(player->adsReady);
    engine::GameObject& gemWin = *hw.world().Find("Canvas/GemWinPanel");
    gemWin.SetActive(true);
    hw.StepSeconds(1.5);
    hw.Tap({0, 0});
    ASSERT_TRUE(
        hw.StepUntil([] { return platform::ads::AdServices::showingPanel() != nullptr; }, 2));
    ASSERT_TRUE(
        hw.StepUntil([] { return platform::ads::AdServices::showingPanel() == nullptr; }, 2));
    hw.StepSeconds(0.5);  // the reload
    ASSERT_TRUE(player->adsReady);
    EXPECT_TRUE(gemWin.activeSelf()) << "a skip is no reward";
    hw.Tap({0, 0});
    hw.StepSeconds(0.5);
    EXPECT_FALSE(gemWin.activeSelf());
    EXPECT_EQ(platform::ads::AdServices::showingPanel(), nullptr);
}

}  // namespace
}  // namespace menu_test
