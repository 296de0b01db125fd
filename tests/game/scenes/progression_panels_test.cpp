// The rewards, quests and statistics panels built by their scene data on a bare canvas, driven as
// a player drives them: the screen opened, tabs pressed, a word typed, time let run.
#include "game/scenes/progression_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"
#include "game/progression/chart_bar.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/game_quests.h"
#include "game/progression/gem_win_panel.h"
#include "game/progression/info_popup.h"
#include "game/progression/quest_rules.h"
#include "game/progression/quests.h"
#include "game/progression/reward_sparkle.h"
#include "game/progression/rewards_check.h"
#include "game/progression/stats_controller.h"
#include "game/scenes/scene_kit.h"
#include "platform/arabic/shaper.h"

namespace {

using namespace std::chrono_literals;
using namespace QuestsSystem;

// A plain Text holds the string after joining and reordering, so expected values go through the
// same shaper. RightToLeftText::GetText gives back the unshaped words, so those are compared bare.
std::string Shaped(const std::string& text) { return platform::arabic::Fix(text, true, true); }

// A test sets the player's fields and the clock first, then calls Build, swaps in its own quests
// if it needs them, and calls Open last, because the cards and figures are made when the screen
// opens.
class ProgressionPanelsTest : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;
    Player* player = nullptr;
    // Empty until Build has loaded the scene; its pointers must not be followed before that.
    scenes::ProgressionPanels panels;
    // The types of advertisement the panels asked for, in order. Nothing is played here, so a test
    // that wants the reward has to grant it itself.
    std::vector<int> adRequests;

    void SetUp() override {
        // The offset is static and outlives a test, so it is cleared at both ends to keep one
        // test's clock out of the next.
        LocalTime::offset = 0s;
        player = hw.world().CreateObject("Player").AddComponent<Player>();
    }
    void TearDown() override { LocalTime::offset = 0s; }

    // The panels as a scene of their own; like every scene, they wake once it is all built.
    void Build() {
        hw.world().scenes.Register("Panels", [this](engine::World& world) {
            engine::GameObject& canvas = scenes::kit::MakeCanvas(world);
            scenes::ProgressionLinks links;
            // Stands in for the advertisement service: the request is written down and the panels
            // are left waiting for their reward.
            links.requestRewardedAd = [this](int type) { adRequests.push_back(type); };
            panels = scenes::BuildProgressionPanels(canvas, links);
        });
        hw.LoadScene("Panels");
    }
    // The device's clock set to a moment of local time.
    static void SetClock(const char* moment) {
        // The offset is the distance from the real clock to the wanted moment, cut to whole
        // seconds, and time runs on from there. The parse result is followed unchecked, so the
        // moment must be a readable date-time.
        LocalTime::offset = std::chrono::duration_cast<std::chrono::seconds>(
            *LocalTime::Parse(moment) - std::chrono::system_clock::now());
    }
    // A moment relative to the game's clock, as text; a negative shift lies in the past. The clock
    // has to be set before this is called, since the result is fixed once written.
    static std::string Moment(std::chrono::seconds shift) {
        return LocalTime::ToString(LocalTime::Now() + shift);
    }
    // Needs Build first, and any change of questsDB before it, since opening makes the cards.
    void Open() {
        panels.statsScreen->SetActive(true);
        hw.StepSeconds(1);  // the count-up lasts 0.9 s
    }
    // k counts the cards on the panel, not the quests in the database: when quest 0 is closed,
    // card 0 shows quest 1. Null when there is no such card.
    engine::GameObject* Card(int k) {
        return hw.world().Find("Canvas/StatsScreen/QuestsPanel/Quest" + std::to_string(k));
    }
    // The play time as the player reads it across its two texts, left to right on the screen.
    std::string PlayTimeSeen() {
        // Sorting by place on the canvas checks the order the player sees, whichever of the two
        // fields holds the hours. Joining them by field name would pass even with the two swapped
        // on screen.
        engine::Text* parts[] = {panels.stats->totalHoursText.get(),
                                 panels.stats->totalMinutesText.get()};
        std::sort(std::begin(parts), std::end(parts), [](engine::Text* a, engine::Text* b) {
            return engine::testing::HeadlessWorld::CanvasOf(a->gameObject()).x <
                   engine::testing::HeadlessWorld::CanvasOf(b->gameObject()).x;
        });
        return parts[0]->text + parts[1]->text;
    }
    // Null when the parent, the path or the component is missing. Most checks follow the result
    // directly, so they count on the path being there.
    template <class T>
    T* On(engine::GameObject* at, const std::string& path) {
        engine::GameObject* o = at ? at->Find(path) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
};

// A quest open from the player's day 0 to day 10 that pays 40. A RealDate quest goes by startDate
// and endDate instead, which the caller fills in.
Quest Make(QuestType type, QuestDateType dates, ScoreType score, float target) {
    Quest q;
    q.Name = "مهمة";
    q.description = "وصف";
    q.questType = type;
    q.questDateType = dates;
    q.startOnDay = 0;
    q.endOnDay = 10;
    q.scoreType = score;
    q.reachScore = target;
    q.rewardAmount = 40;
    return q;
}

TEST_F(ProgressionPanelsTest, CardsShowTheFirstFourOpenQuestsWithTheirTimeAndFigures) {
    // A copy, so the quests can be replaced without touching the shipped database, while the rest
    // of its data stays.
    auto db = std::make_shared<QuestsDatabase>(*GameQuestsDatabase());
    Quest reach =
        Make(QuestType::ReachAScore, QuestDateType::PlayerDate, ScoreType::TotalHits, 1000);
    Quest calendar =
        Make(QuestType::ReachAScore, QuestDateType::RealDate, ScoreType::PlayTime, 20000);
    calendar.startDate = Moment(-1h);
    calendar.endDate = Moment(3 * 24h + 4h + 5min + 6s);
    calendar.rewardType = RewardType::Gem;
    Quest keep = Make(QuestType::KeepAScore, QuestDateType::PlayerDate, ScoreType::Accuracy, 80);
    keep.hideTime = true;
    Quest word = Make(QuestType::SecretWord, QuestDateType::PlayerDate, ScoreType::King, 0);
    word.Name = "الكلمة";
    Quest closed = reach;
    // The player is on day 7.5 below, short of day 8. Standing first in the list, this quest shows
    // that a closed one is skipped and the cards start from the next.
    closed.startOnDay = 8;  // opens tomorrow
    db->quests = {closed, reach, calendar, keep, word, reach, reach};
    player->Day_Joined = Moment(-(7 * 24h + 12h));  // 7.5 days ago
    player->score = 250;
    player->all = 400;
    // The figure is a mean error, so smaller is better: 0.05 reads as 100 - 0.05 * 100 = 95
    // percent on the Keep card.
    player->accuracy = 0.05;
    player->duration = 12400;
    Build();
    // The scene comes with its own database; the replacement has to be in place before the screen
    // opens.
    panels.quests->questsDB = db;
    Open();

    // The list holds indices into the database and is not cut to the number of cards: six quests
    // are open although four are shown.
    EXPECT_EQ(panels.quests->quests, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(hw.world().Find("Canvas/StatsScreen/QuestsPanel/QuestTemplate"), nullptr);
    EXPECT_EQ(Card(4), nullptr);  // four at most
    for (int k = 0; k < 4; ++k) ASSERT_NE(Card(k), nullptr) << k;

    // Reach a score of days: the days left, the figure and the bar's part still to go.
    EXPECT_EQ(On<engine::Text>(Card(0), "Body/Texts/Remaining")->text,
              Shaped("الأيام المتبقية : 2"));  // 2.5 days to the even neighbour
    EXPECT_EQ(On<engine::Text>(Card(0), "Body/Foot/Progress/Value")->text, Shaped("250"));
    // 250 of 1000 hits are done, so the cover keeps 1 - 250 / 1000 = 0.75 of the bar.
    EXPECT_FLOAT_EQ(On<engine::Image>(Card(0), "Body/Foot/Progress/Fill")->fillAmount, 0.75f);
    EXPECT_TRUE(Card(0)->Find("Body/Foot/Progress")->activeSelf());
    EXPECT_FALSE(Card(0)->Find("Body/Foot/SecretWord")->activeSelf());
    EXPECT_EQ(On<engine::Text>(Card(0), "RewardIcon/Amount")->text, Shaped("+40"));
    EXPECT_EQ(On<RightToLeftText>(Card(0), "Body/Texts/Name")->GetText(), "مهمة");

    // Of calendar dates: the span to its end, to the second (the card counts from a whole one).
    const std::string span = On<engine::Text>(Card(1), "Body/Texts/Remaining")->text;
    // Real time passes between writing the end date and filling the card. If a second turns over
    // in between, the span is one second shorter, so both texts are accepted.
    EXPECT_TRUE(span == Shaped("تاريخ الانتهاء : 3 أيام و 04:05:06") ||
                span == Shaped("تاريخ الانتهاء : 3 أيام و 04:05:05"))
        << span;
    // Thousands are cut, not rounded to a decimal: 12400 seconds show as 12 thousand.
    EXPECT_EQ(On<engine::Text>(Card(1), "Body/Foot/Progress/Value")->text, Shaped("12 .أ"));
    EXPECT_EQ(On<engine::Image>(Card(1), "RewardIcon")->sprite, panels.quests->gemImage);

    // Keep a score: its figure as it stands, no time line.
    EXPECT_TRUE(Card(2)->Find("Keep")->activeSelf());
    EXPECT_EQ(On<RightToLeftText>(Card(2), "Keep/Value")->GetText(), "95 %");
    EXPECT_FALSE(Card(2)->Find("Body/Texts/Remaining")->activeSelf());

    // The secret word: its hint on the card, the form below takes its name.
    EXPECT_TRUE(Card(3)->Find("Body/Foot/SecretWord")->activeSelf());
    EXPECT_FALSE(Card(3)->Find("Body/Foot/Progress")->activeSelf());
    EXPECT_TRUE(panels.quests->form->activeSelf());
    EXPECT_EQ(panels.quests->infoTitle->GetText(), "الكلمة");
}

// With an empty database the template must still be taken away, and the word form stays hidden
// because no secret-word quest asks for it.
TEST_F(ProgressionPanelsTest, NoOpenQuestLeavesNoCardAndNoTemplate) {
    auto db = std::make_shared<QuestsDatabase>();
    Build();
    panels.quests->questsDB = db;
    Open();
    EXPECT_EQ(Card(0), nullptr);
    EXPECT_EQ(hw.world().Find("Canvas/StatsScreen/QuestsPanel/QuestTemplate"), nullptr);
    EXPECT_FALSE(panels.quests->form->activeSelf());
}

TEST_F(ProgressionPanelsTest, TheWeeksWordExactlyAsPublishedWinsTheQuestOnce) {
    SetClock("12/03/2026 12:01:00");  // week 1 of our words
    // Comes after SetClock, since Moment counts from the clock as it is set now; the other way
    // round the joining day would belong to the real date.
    player->Day_Joined = Moment(-24h);
    const int coins = player->coins;
    Build();
    Open();
    Quests& quests = *panels.quests;
    ASSERT_EQ(quests.weekIndex, 1);
    ASSERT_EQ(Card(0)->Find("Body/Texts/Name")->GetComponent<RightToLeftText>()->GetText(),
              "كلمة الأسبوع السرية");
    ASSERT_TRUE(quests.form->activeSelf());
    const std::string word = *quest_rules::WordOfWeek(*quests.questsDB, 1);
    // The comparison is exact: the right word with one space after it is refused like a different
    // word or an empty field, and none of them costs or pays coins.
    for (const std::string& wrong : {word + " ", std::string("طبلة"), std::string()}) {
        SCOPED_TRACE(wrong);
        quests.secretWordInput->SetText(wrong);
        quests.actionButton->onClick.Invoke();
        EXPECT_EQ(quests.infoDesc->GetText(), "الكلمة السرية غير صحيحة!");
        EXPECT_EQ(player->coins, coins);
    }
    // What is typed shows joined in the field.
    quests.secretWordInput->SetText(word);
    // The field shows the joined form while the check works on the word as typed, so the shaping
    // must not leak into the comparison.
    EXPECT_EQ(quests.entryForm->GetComponent<engine::Text>()->text, Shaped(word));
    quests.actionButton->onClick.Invoke();
    // No advertisement is loaded in this test, so the press itself pays the 150 coins.
    EXPECT_EQ(player->coins, coins + 150);
    EXPECT_EQ(player->completedQuests[0], 1);
    EXPECT_FALSE(quests.form->activeSelf());
    EXPECT_FALSE(quests.checkButton->activeSelf());
    EXPECT_TRUE(panels.sparkle->playing());
    // Hiding the form and its button does not guard the method, so a direct call after the win
    // must leave the coins at one reward.
    quests.CheckSecretPassword(0);  // once more, from a stale binding
    EXPECT_EQ(player->coins, coins + 150);
}

TEST_F(ProgressionPanelsTest, WithAnAdvertisementLoadedTheWordIsRewardedAfterItsReward) {
    SetClock("12/08/2026 09:00:00");  // week 1
    // Set before the press, because a loaded advertisement turns the claim into a request instead
    // of a payment.
    player->adsReady = true;
    const int coins = player->coins;
    Build();
    Open();
    panels.quests->secretWordInput->SetText(*quest_rules::WordOfWeek(*panels.quests->questsDB, 1));
    panels.quests->actionButton->onClick.Invoke();
    // One request of type 4, the secret word's, and no coins yet; AdServed below plays the part of
    // the advertisement's reward.
    EXPECT_EQ(adRequests, std::vector<int>{4});
    EXPECT_EQ(player->coins, coins);
    panels.quests->AdServed();
    EXPECT_EQ(player->coins, coins + 150);
}

TEST_F(ProgressionPanelsTest, UnreadableStartMomentsRefuseEveryWordAndCountDaysFromNow) {
    auto db = std::make_shared<QuestsDatabase>(*GameQuestsDatabase());
    // Without a readable start the week cannot be counted. weekIndex becomes -1, no word belongs
    // to that week, and the log tells which field is at fault.
    db->machineStartDateTaime = "the first monday";
    Quest later = Make(QuestType::ReachAScore, QuestDateType::PlayerDate, ScoreType::TotalHits, 1);
    later.startOnDay = 1;  // opens on the player's second day
    // The braces copy the shipped first quest, the secret word, before the assignment replaces the
    // list it comes from.
    db->quests = {db->quests[0], later};
    // February has no 31st, so the joining day cannot be read and the days count from now.
    player->Day_Joined = "31/02/2026 10:00:00";
    const int coins = player->coins;
    Build();
    panels.quests->questsDB = db;
    Open();
    Quests& quests = *panels.quests;
    EXPECT_EQ(quests.weekIndex, -1);
    EXPECT_EQ(quests.quests, std::vector<int32_t>{0});  // day 0: the later one waits
    // Tries the whole list, since a fallback to some week would let one of its words through.
    for (const auto& w : db->secretWords) {
        quests.secretWordInput->SetText(w.secretWord);
        quests.actionButton->onClick.Invoke();
    }
    EXPECT_EQ(player->coins, coins);
    EXPECT_EQ(quests.infoDesc->GetText(), "الكلمة السرية غير صحيحة!");
    EXPECT_TRUE(hw.log().ContainsError("machineStartDateTaime is not a readable date-time"));
}

TEST_F(ProgressionPanelsTest, ANewPlayersStatisticsAreZeroWithEmptyGauges) {
    Build();
    Open();
    StatsController& s = *panels.stats;
    EXPECT_EQ(s.king, 0);
    EXPECT_EQ(s.hitsText->text, Shaped("0"));
    EXPECT_EQ(s.combosText->text, Shaped("0"));
    EXPECT_EQ(s.kingText->text, Shaped("0%"));
    // A player with no games has no error to measure; the formula for played figures would turn an
    // error of 0 into 100 percent.
    EXPECT_EQ(s.accuracyText->text, Shaped("0 %"));
    EXPECT_EQ(s.bpmText->text, Shaped("0 /ن.د"));
    EXPECT_EQ(PlayTimeSeen(), "٠:٠٠");
    // The radial fills are covers: 1 hides the whole gauge, and the cover shrinks as the figure
    // grows.
    EXPECT_EQ(s.kingRadialFill->fillAmount, 1);
    EXPECT_EQ(s.hitsRadialFill->fillAmount, 1);  // no note played: nothing lit
    EXPECT_TRUE(s.wiatFive);
}

// Play time reads as a time does in Arabic too, hours on the left: fifteen minutes are ٠:١٥.
TEST_F(ProgressionPanelsTest, ThePlayTimeReadsHoursThenMinutes) {
    player->duration = 15 * 60;
    Build();
    Open();
    EXPECT_EQ(PlayTimeSeen(), "٠:١٥");
}

// Checks the end of the count-up, which Open has waited out, so these are the final texts and not
// ones passed on the way.
TEST_F(ProgressionPanelsTest, PlayedFiguresCountUpToTheirTexts) {
    // 7260 seconds are 121 minutes, shown as 2 hours and 01 minutes; the minutes keep two digits.
    player->duration = 7260;
    player->accuracy = 0.08;
    player->all = 2000;
    player->score = 1500;
    player->combo = 12400;
    player->bpm = 118.6f;
    player->ended = 5;
    Build();
    Open();
    StatsController& s = *panels.stats;
    EXPECT_EQ(PlayTimeSeen(), "٢:٠١");
    EXPECT_EQ(s.accuracyText->text, Shaped("92 %"));
    EXPECT_EQ(s.hitsText->text, Shaped("1,500"));
    // Cut to whole thousands, while the tempo on the next line is rounded: 118.6 becomes 119.
    EXPECT_EQ(s.combosText->text, Shaped("12 . أ"));
    EXPECT_EQ(s.bpmText->text, Shaped("119 /ن.د"));
    // 1500 of 2000 notes hit leaves a cover of 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(s.hitsRadialFill->fillAmount, 0.25f);
    // Accuracy 92 times the play-time part, 121 * 0.75 / 100 = 0.9075, divided by 20 gives about
    // 4.17, so the cover below stays near 0.958.
    const float king = 92.0f * ((7260.0f / 60 * 0.75f) / 100) / 20;
    EXPECT_NEAR(s.king, king, 1e-4);
    EXPECT_NEAR(s.kingRadialFill->fillAmount, 1 - king / 100, 1e-5);
    EXPECT_FALSE(s.wiatFive);  // five songs finished
}

TEST_F(ProgressionPanelsTest, TabsSlideThePanelsAndHideThosePassedOver) {
    Build();
    Open();
    StatsController& s = *panels.stats;
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/Tabs/MoreTab"));
    hw.StepSeconds(0.5);
    EXPECT_EQ(s.panel, 4);
    EXPECT_EQ(s.morePanel->transform.localPosition, engine::Vec3(0, 0, 0));
    // Going from panel 1 to panel 4 leaves the others waiting at +1500, including the two in
    // between that were not opened.
    for (auto* away : {s.statsPanel.get(), s.questsPanel.get(), s.kelvaroPanel.get()}) {
        EXPECT_FALSE(away->activeSelf()) << away->name;
        EXPECT_EQ(away->transform.localPosition, engine::Vec3(1500, 0, 0)) << away->name;
    }
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/Tabs/StatsTab"));
    hw.StepSeconds(0.5);
    EXPECT_EQ(s.panel, 1);
    EXPECT_TRUE(s.statsPanel->activeSelf());
    EXPECT_EQ(s.statsPanel->transform.localPosition, engine::Vec3(0, 0, 0));
    // Going back puts them on the other side, at -1500. The passed-over panels move too, though
    // hidden, so the side they wait on follows the last direction.
    for (auto* away : {s.questsPanel.get(), s.kelvaroPanel.get(), s.morePanel.get()}) {
        EXPECT_FALSE(away->activeSelf()) << away->name;
        EXPECT_EQ(away->transform.localPosition, engine::Vec3(-1500, 0, 0)) << away->name;
    }
    // The more panel's buttons explain.
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/Tabs/MoreTab"));
    hw.StepSeconds(0.5);
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/MorePanel/Info3"));
    EXPECT_TRUE(panels.info->gameObject().activeSelf());
    EXPECT_EQ(panels.info->titleTMP->GetText(), "الاشتراك الدهبي");
}

TEST_F(ProgressionPanelsTest, TheBarsOfEightGamesStandAgainstTheirAverage) {
    player->accuracyGame = {0.02, 0.04, 0.06, 0.08, 0.02, 0.04, 0.06, 0.08};
    // They sum to 360, a mean of 45. The combo's fill is a cover, so the game of 10 keeps about
    // 0.89 of it and the game of 80 about 0.11.
    player->scoreGame = {10, 20, 30, 40, 50, 60, 70, 80};
    // Both charts need their count of games; the two are kept apart in the player.
    player->gameNum = player->gameNumAcuracy = 8;
    Build();
    Open();
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const std::string game = "Game" + std::to_string(k) + "/Bar";
        auto* accuracy =
            On<engine::Image>(hw.world().Find("Canvas/StatsScreen/StatsPanel/AccuracyChart"), game);
        auto* combo =
            On<engine::Image>(hw.world().Find("Canvas/StatsScreen/StatsPanel/ComboChart"), game);
        // Mean error 0.05 s: a game at 0.02 s stands at 0.8 of the bar, one at 0.08 s at 0.2.
        const double e = player->accuracyGame[static_cast<size_t>(k)];
        // An average game stands at half the bar. For 0.02 s the share is 2 * 0.5 / 5 = 0.2, which
        // leaves 0.8.
        EXPECT_NEAR(accuracy->fillAmount, 1 - e * 100 * 0.5 / 5, 1e-5);
        // Mean combo 45: the combo's cover gives way as the combo grows.
        EXPECT_NEAR(combo->fillAmount, 1 - player->scoreGame[static_cast<size_t>(k)] * 0.5 / 45,
                    1e-5);
    }
}

TEST(ChartBarTest, UnplayedGamesKeepTheirBarAndAFewGamesShareTheAverage) {
    const std::array<double, 8> accuracy{0.1, 0.2, 0, 0, 0, 0, 0, 0};
    const std::array<int32_t, 8> combo{4, 0, 0, 0, 0, 0, 0, 9};
    // Two games were played, with a mean error of 0.15 s or 15 in hundredths: 10 * 0.5 / 15 takes
    // a third off the bar, and the 20 of the second game takes two thirds.
    EXPECT_NEAR(*ChartBar::AccuracyFill(accuracy, 0), 1 - 5.0 / 15, 1e-6);
    EXPECT_NEAR(*ChartBar::AccuracyFill(accuracy, 1), 1 - 10.0 / 15, 1e-6);
    // A zero error marks a game not played. nullopt, unlike a fill of 0, tells the caller to leave
    // the bar as it is.
    for (int k = 2; k < 8; ++k) EXPECT_EQ(ChartBar::AccuracyFill(accuracy, k), std::nullopt);
    // The mean is the sum of the combos, 4 + 9, over the two games that have an accuracy, not over
    // eight: 6.5.
    EXPECT_NEAR(*ChartBar::ComboFill(combo, accuracy, 0), 1 - 4 * 0.5 / 6.5, 1e-6);
    // This game was played but has no combo, and that is enough to leave its bar alone.
    EXPECT_EQ(ChartBar::ComboFill(combo, accuracy, 1), std::nullopt);
    EXPECT_EQ(ChartBar::ComboFill(combo, {}, 7), std::nullopt);  // no game played: no average
    // Index 8 lies past the eight games and gives nullopt instead of reading outside the array.
    EXPECT_EQ(ChartBar::AccuracyFill(accuracy, 8), std::nullopt);
}

TEST_F(ProgressionPanelsTest, AQuestTargetMetOpensTheRewardPopupAndAGemShowsTheGemPanel) {
    player->Day_Joined = Moment(-24h);
    player->combo = 150;  // our "كومبو ١٥٠" quest
    const int gems = player->gems;
    Build();
    // The offers are checked some seconds after the scene starts, so the popup needs this wait
    // before it can be up.
    hw.StepSeconds(5.5);
    engine::GameObject* popup = hw.world().Find("Canvas/QuestRewardCanvas");
    ASSERT_TRUE(popup->activeSelf());
    EXPECT_EQ(panels.rewardsCheck->rewardAmountText->GetText(), "+1");
    ASSERT_TRUE(hw.Click("Canvas/QuestRewardCanvas/Card/RewardsPanel/ClaimButton"));
    // With no advertisement loaded the claim pays inside the click, and the popup gives way to the
    // gem panel at once.
    EXPECT_EQ(player->gems, gems + 1);
    EXPECT_FALSE(popup->activeSelf());
    ASSERT_TRUE(panels.gemWin->gameObject().activeSelf());
    // Lets the gem panel's entrance finish before the tap that closes it.
    hw.StepSeconds(1);
    hw.Tap({0, 0});  // anywhere closes it
    EXPECT_FALSE(panels.gemWin->gameObject().activeSelf());
}

TEST_F(ProgressionPanelsTest, TheDailyGiftIsClaimedFromItsPopup) {
    // A claim one day old makes the next gift due.
    player->Reward_Claim_Datetime = Moment(-24h);
    const int coins = player->coins;
    Build();
    // Readiness is set by a timed check and not on loading, so isRewardReady is read after a wait.
    hw.StepSeconds(3);
    ASSERT_TRUE(panels.dailyRewards->isRewardReady);
    // The bare canvas has no header with a rewards button, so the button's handler is called
    // directly.
    panels.dailyRewards->OnOpenButtonClick();
    hw.StepSeconds(0.4);  // the popup pops in
    ASSERT_TRUE(hw.Click("Canvas/RewardsCanvas/Card/RewardsPanel/ClaimButton"));
    EXPECT_EQ(player->coins, coins + 50);  // our first rung
    // The claim switches the card to its other panel at once, so a second gift cannot be pressed
    // there.
    EXPECT_TRUE(hw.world().Find("Canvas/RewardsCanvas/Card/NoMoreRewardsPanel")->activeSelf());
    EXPECT_FALSE(hw.world().Find("Canvas/RewardsCanvas/Card/RewardsPanel")->activeSelf());
}

}  // namespace
