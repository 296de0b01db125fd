/*
 * Runs a RewardsCheck component in a headless world and follows quests from being listed, through
 * the offer on the canvas, to the claim and the mark in completedQuests. A test sets the quests
 * and the profile, calls Open and steps the world: the list stands by 2.5 s, the first offer comes
 * at 5 s and the free gem is checked at 30 s. A claim grants at once, or waits for AdServed when
 * an advertisement is ready. Windows and due moments follow the device's clock, so an Advance
 * shows only after a further step.
 */
#include "game/progression/rewards_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/profile/save_manager.h"
#include "platform/arabic/shaper.h"
#include "progression_fixture.h"

namespace {

using namespace std::chrono_literals;
using namespace QuestsSystem;

// Builds a quest whose window counts days since the player joined, with from included and to
// excluded; score is the figure compared and target the value it has to reach.
Quest Reach(ScoreType score, float target, int from, int to, RewardType reward, int amount) {
    Quest q;
    q.Name = "quest";
    q.questType = QuestType::ReachAScore;
    q.questDateType = QuestDateType::PlayerDate;
    q.startOnDay = from;
    q.endOnDay = to;
    q.scoreType = score;
    q.reachScore = target;
    q.rewardType = reward;
    q.rewardAmount = amount;
    return q;
}

class RewardsCheckTest : public progression_test::ProgressionTest {
  protected:
    std::shared_ptr<QuestsDatabase> db = std::make_shared<QuestsDatabase>();
    RewardsCheck* check = nullptr;
    engine::GameObject *canvas = nullptr, *info = nullptr, *gemWin = nullptr;
    std::vector<int> adRequests;

    void SetUp() override {
        ProgressionTest::SetUp();
        // One day in, a window of days 0 to 30 is open without further setup. The base SetUp must
        // run first, since it creates the player.
        player->Day_Joined = Moment(-24h);
    }

    // The component with the pieces it shows; it wakes once everything is set.
    void Open() {
        engine::World& w = hw.world();
        canvas = &w.CreateObject("RewardsCanvas");
        info = &w.CreateObject("InfoPopup");
        gemWin = &w.CreateObject("GemWinPanel");
        for (auto* o : {canvas, info, gemWin}) o->SetActive(false);
        engine::GameObject& obj = w.CreateObject("RewardsCheck");
        obj.SetActive(false);
        check = obj.AddComponent<RewardsCheck>();
        check->questsDB = db;
        check->rewardsCanvas = canvas;
        check->infoPopup = info;
        check->gemWinPanel = gemWin;
        check->rewardsPanel = &w.CreateObject("RewardsPanel");
        check->infoTitle = w.CreateObject("InfoTitle").AddComponent<RightToLeftText>();
        check->infoDesc1 = w.CreateObject("InfoDesc").AddComponent<RightToLeftText>();
        check->rewardAmountText = w.CreateObject("Amount").AddComponent<RightToLeftText>();
        check->claimButton = w.CreateObject("Claim").AddComponent<engine::Button>();
        check->gemsCounter = w.CreateObject("GemsCounter").AddComponent<engine::Text>();
        // Only records the request; a test calls AdServed itself when the reward is to count as
        // earned.
        check->requestRewardedAd = [this](int type) { adRequests.push_back(type); };
        obj.SetActive(true);
    }
    void Claim() { check->claimButton->onClick.Invoke(); }
    std::string Offered() const {
        // The amount text can outlive its offer, so the canvas decides whether anything is on
        // offer.
        return canvas->activeSelf() ? check->rewardAmountText->GetText() : "nothing";
    }
};

TEST_F(RewardsCheckTest, OffersTheLastQualifyingQuestThenTheOthersAndNeverOneTwice) {
    db->quests = {Reach(ScoreType::TotalHits, 100, 0, 30, RewardType::Coins, 50),
                  Reach(ScoreType::PlayTime, 60, 0, 30, RewardType::Health, 2),
                  Reach(ScoreType::FullPlays, 3, 0, 30, RewardType::Gem, 1)};
    player->score = 150;
    player->all = 200;
    player->duration = 61;
    player->ended = 1;  // the third one is not met
    const int coins = player->coins, lives = player->metal;
    Open();
    hw.StepSeconds(5.5);  // the first pass, 5 s in
    // The list holds what is in its window and not yet completed, whether or not the score is met:
    // quest 2 is in it with 1 full play of 3.
    EXPECT_EQ(check->quests, (std::vector<int32_t>{0, 1, 2}));
    ASSERT_EQ(Offered(), "+2");
    Claim();
    // Health is paid into metal, the player's lives.
    EXPECT_EQ(player->metal, lives + 2);
    EXPECT_EQ(player->completedQuests[1], 1);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(info->activeSelf());
    EXPECT_EQ(check->infoDesc1->GetText(), "ربحت 2 أرواح");
    EXPECT_EQ(check->infoTitle->GetText(), "مبروك!");
    EXPECT_EQ(SaveManager::LoadPlayerData()->completedQuests[1], 1);

    hw.StepSeconds(11);  // the next pass
    ASSERT_EQ(Offered(), "+50");
    Claim();
    EXPECT_EQ(player->coins, coins + 50);
    EXPECT_EQ(check->infoDesc1->GetText(), "ربحت 50 قطعة نقود");

    hw.StepSeconds(33);
    EXPECT_EQ(Offered(), "nothing");
    EXPECT_EQ(player->metal, lives + 2);
    EXPECT_EQ(player->coins, coins + 50);
    EXPECT_TRUE(adRequests.empty());  // no advertisement was loaded

    // A later visit of the menu lists neither again, even with the figures still met.
    engine::Destroy(check->gameObject());
    hw.Step();
    Open();
    hw.StepSeconds(30);
    EXPECT_EQ(check->quests, (std::vector<int32_t>{2}));
    EXPECT_EQ(Offered(), "nothing");
}

TEST_F(RewardsCheckTest, WithAnAdvertisementLoadedTheQuestIsGrantedOnlyOnceItsRewardIsEarned) {
    db->quests = {Reach(ScoreType::TotalHits, 10, 0, 30, RewardType::Gem, 2)};
    player->score = 10;
    player->all = 10;
    player->adsReady = true;
    const int gems = player->gems;
    Open();
    hw.StepSeconds(5.5);
    Claim();
    EXPECT_EQ(adRequests, std::vector<int>{5});
    // Claim has only asked for the advertisement. Gems and mark must both wait, or a player who
    // never earns the reward would gain free gems or lose the quest.
    EXPECT_EQ(player->gems, gems);
    EXPECT_EQ(player->completedQuests[0], 0);
    check->AdServed();
    EXPECT_EQ(player->gems, gems + 2);
    EXPECT_TRUE(gemWin->activeSelf());
    EXPECT_EQ(player->completedQuests[0], 1);
}

TEST_F(RewardsCheckTest, AQuestOfDaysThreeToTenIsListedFromDayThreeUntilDayTen) {
    db->quests = {Reach(ScoreType::TotalHits, 1, 3, 10, RewardType::Coins, 5)};
    // Day 3 is included and day 10 is not: 9 days 23 hours is day 9.96 and still listed. Fractions
    // count, so rounding 2.9 up to 3 would list the quest too early.
    const struct {
        std::chrono::seconds joined;
        bool listed;
    } cases[] = {{-(2 * 24h + 21h + 36min), false},  // day 2.9
                 {-(3 * 24h), true},
                 {-(9 * 24h + 23h), true},
                 {-(10 * 24h), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joined.count());
        player->Day_Joined = Moment(c.joined);
        Open();
        // The list is already built by 2.5 s, before the first pass at 5 s, so no offer gets in
        // the way.
        hw.StepSeconds(2.5);
        EXPECT_EQ(check->quests.size(), c.listed ? 1u : 0u);
        engine::Destroy(check->gameObject());
        hw.Step();
    }
}

TEST_F(RewardsCheckTest, AKeepAScoreQuestIsOfferedOnceItsWindowHasClosedWithTheFigureKept) {
    Quest keep = Reach(ScoreType::Accuracy, 80, 0, 5, RewardType::Coins, 30);
    // A quest to keep a score is judged once its window is over, so 85 against a target of 80
    // earns nothing on day 4 and the reward on day 5.
    keep.questType = QuestType::KeepAScore;
    db->quests = {keep};
    player->all = 100;
    player->accuracy = 0.15;  // 85
    player->Day_Joined = Moment(-(4 * 24h));
    Open();
    hw.StepSeconds(6);
    EXPECT_EQ(Offered(), "nothing");  // the window is still open

    Advance(24h);  // day 5: the window closes with the figure kept
    hw.StepSeconds(11);
    ASSERT_EQ(Offered(), "+30");

    // Fallen below the target by then: nothing, until it is back.
    player->accuracy = 0.3;  // 70
    // Takes away the offer still showing, so that anything seen after the next pass would be a new
    // one; 70 is below the target of 80.
    canvas->SetActive(false);
    hw.StepSeconds(11);
    EXPECT_EQ(Offered(), "nothing");
}

TEST_F(RewardsCheckTest, TheGoldStatusTurnsOffAtTheFirstPassAfterItsEnd) {
    db->quests = {};
    player->VIP = true;
    player->End_Temp_VIP = Moment(1h);
    Open();
    hw.StepSeconds(7);  // the first pass and the gold-status check, 6 s in
    EXPECT_TRUE(player->VIP);
    Advance(1h);
    hw.StepSeconds(11);
    EXPECT_FALSE(player->VIP);
    EXPECT_FALSE(SaveManager::LoadPlayerData()->VIP);
}

TEST_F(RewardsCheckTest, AGoldStatusRewardLastsSevenDaysFromTheGrantAlsoWhenAlreadyOn) {
    // The amount can be 0 because the gold status lasts a fixed seven days, whatever the quest
    // says.
    db->quests = {Reach(ScoreType::FullPlays, 1, 0, 30, RewardType::VIP, 0)};
    player->ended = 1;
    player->VIP = true;
    player->End_Temp_VIP = Moment(2h);
    Open();
    hw.StepSeconds(5.5);
    Claim();
    EXPECT_TRUE(player->VIP);
    const auto end = LocalTime::Parse(player->End_Temp_VIP.value_or(""));
    ASSERT_TRUE(end);
    // Counted from the grant, not added to the two hours left: 7 * 86400 = 604800 s. The 2 s allow
    // for the moment being stored to the second.
    EXPECT_NEAR(std::chrono::duration<double>(*end - LocalTime::Now()).count(), 7 * 86400.0, 2);
    EXPECT_EQ(check->infoDesc1->GetText(), "ربحت اشتراك ذهبي مؤقت");
}

TEST_F(RewardsCheckTest, OneFreeGemWhenDueAndNotTwice) {
    db->quests = {};
    player->Reward_Gem_Datetime = Moment(-1min);
    const int gems = player->gems;
    Open();
    hw.StepSeconds(29);
    EXPECT_EQ(player->gems, gems);
    hw.StepSeconds(2);  // the check at 30 s
    EXPECT_EQ(player->gems, gems + 1);
    EXPECT_TRUE(gemWin->activeSelf());
    // The counter's text holds the shaped form, so the expected number goes through the same
    // shaping.
    EXPECT_EQ(check->gemsCounter->text,
              platform::arabic::Fix(std::to_string(gems + 1), true, true));
    const auto due = LocalTime::Parse(player->Reward_Gem_Datetime.value_or(""));
    ASSERT_TRUE(due);
    EXPECT_NEAR(std::chrono::duration<double>(*due - LocalTime::Now()).count(), 30 * 86400.0, 2);
    hw.StepSeconds(650);  // two more checks
    EXPECT_EQ(player->gems, gems + 1);
    EXPECT_EQ(SaveManager::LoadPlayerData()->gems, gems + 1);
}

TEST_F(RewardsCheckTest, UnreadableMomentsAreLoggedAndTakenAsNotSetNeverAsARewardDue) {
    // A target of 0 is met by a score of 0, so only the window keeps this quest off the list: day
    // 0 lies before day 3.
    db->quests = {Reach(ScoreType::TotalHits, 0, 3, 30, RewardType::Coins, 5)};
    player->Day_Joined = "not a date";
    player->End_Temp_VIP = "99/99/9999 99:99:99";
    player->VIP = true;
    player->Reward_Gem_Datetime = "soon";
    const int gems = player->gems, coins = player->coins;
    Open();
    hw.StepSeconds(31);
    EXPECT_TRUE(check->quests.empty());  // day 0 from now, not day 3 of some guess
    EXPECT_FALSE(player->VIP);
    EXPECT_EQ(player->gems, gems);
    EXPECT_EQ(player->coins, coins);
    EXPECT_FALSE(gemWin->activeSelf());
    for (const char* field : {"Day_Joined", "End_Temp_VIP", "Reward_Gem_Datetime"})
        EXPECT_TRUE(hw.log().ContainsError(std::string(field) + " is not a readable date-time"))
            << field;
    // The player's days and the next gem start again from now.
    const auto joined = LocalTime::Parse(player->Day_Joined.value_or(""));
    const auto due = LocalTime::Parse(player->Reward_Gem_Datetime.value_or(""));
    ASSERT_TRUE(joined && due);
    EXPECT_LE(LocalTime::Now() - *joined, 40s);
    EXPECT_NEAR(std::chrono::duration<double>(*due - LocalTime::Now()).count(), 30 * 86400.0, 2);
}

TEST_F(RewardsCheckTest, AnUnknownRewardKindIsLoggedAndTheQuestStillMarked) {
    db->quests = {Reach(ScoreType::TotalHits, 0, 0, 30, static_cast<RewardType>(9), 5)};
    Open();
    hw.StepSeconds(5.5);
    Claim();
    EXPECT_TRUE(hw.log().Contains("Incorrect reward type."));
    // Marked although nothing was paid, so that the quest is not offered again at later passes.
    EXPECT_EQ(player->completedQuests[0], 1);
}

}  // namespace
