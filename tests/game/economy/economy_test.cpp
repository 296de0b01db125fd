// Lives, coins and gems in the menu scene: regeneration and its countdown, the three popups'
// offers, the meter bar and the coin animations.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/audio/audio_source.h"
#include "engine/ui/selectable.h"
#include "game/economy/coins_spawner.h"
#include "game/economy/gems_manager.h"
#include "game/economy/gems_timer.h"
#include "game/economy/health_manager.h"
#include "game/economy/timer.h"
#include "game/profile/local_time.h"
#include "game/profile/save_manager.h"
#include "tests/game/ui/menu_fixture.h"

namespace menu_test {
namespace {

using namespace std::chrono_literals;

// Moves the game's calendar, and puts it back.
struct CalendarShift {
    // The offset is static and outlives the test, so it must go back to zero even when a failed
    // assertion ends the test early; a destructor sees to that.
    ~CalendarShift() { LocalTime::offset = std::chrono::seconds{0}; }
    // Shifts add up: 10 minutes and then 6 put the calendar 16 minutes ahead.
    void By(std::chrono::seconds s) { LocalTime::offset += s; }
};

// Tests set the player's fields, open the menu, move the calendar or click, step the world, and
// then compare the player's fields with the texts on screen. Fields that the scene reads as it
// opens have to be set before OpenMenu, and a test that changes them later opens the menu again.
class EconomyTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddSong("أ");
    }
    std::string Text(const std::string& path) {
        engine::GameObject* o = hw.world().Find(path);
        // An object that is not there gives a text no label has, so the comparison fails with a
        // readable message. An object that is there must have a Text component.
        return o ? o->GetComponent<engine::Text>()->text : "<none>";
    }
    std::string Meter(const char* name) {
        return Text(std::string("Canvas/Header/MeterBar/") + name + "/Face/Value");
    }
    std::string Status() { return Text("Canvas/Header/LivesStatus/Status"); }
    // Looked up on each call, because opening the menu again may replace the object. The menu must
    // be open, as the result of the lookup is not checked.
    Timer& Countdown() {
        return *hw.world().Find("Canvas/Header/LivesStatus/Countdown")->GetComponent<Timer>();
    }
    // The assertion sits in a void helper, so its failure ends the helper and marks the test as
    // failed, but the test itself goes on to its next line.
    void Click(const std::string& path) { ASSERT_TRUE(hw.Click(path)) << path; }
    void Open(const std::string& path) {
        hw.world().Find(path)->SetActive(true);
        // One step lets the newly shown object run before its labels are read.
        hw.Step();
    }
    static double SecondsSince(const std::string& moment) {
        // Positive for a moment in the past. The text must be one that LocalTime can parse, since
        // the result is dereferenced unchecked.
        return std::chrono::duration<double>(LocalTime::Now() - *LocalTime::Parse(moment)).count();
    }

    CalendarShift calendar;
};

TEST_F(EconomyTest, LivesComeBackOneEveryTwentyMinutesUpToFive) {
    player->metal = 2;
    player->healthDueDatetime = LocalTime::ToString(LocalTime::Now() - 45min);
    OpenMenu();
    // 45 minutes earn two lives; the reference moves on by 40, so the next life is 15 minutes away.
    EXPECT_EQ(player->metal, 4);
    // The real clock runs on while the test does (slowly, on a busy machine): a half-minute's
    // leeway.
    EXPECT_GE(SecondsSince(player->healthDueDatetime.value_or("")), 5 * 60 - 1);
    EXPECT_LE(SecondsSince(player->healthDueDatetime.value_or("")), 5 * 60 + 30);
    EXPECT_EQ(Status(), Shaped("الروح التالية خلال:"));
    EXPECT_LE(Countdown().timeRemaining, 15 * 60 + 1);
    EXPECT_GE(Countdown().timeRemaining, 15 * 60 - 30);
    EXPECT_TRUE(Countdown().gameObject().activeInHierarchy());
    EXPECT_EQ(Meter("Lives"), Shaped("4"));

    calendar.By(10min);  // 15 minutes since the reference: nothing yet
    // Moving the calendar credits nothing by itself; the menu has to run on until its next check,
    // which 5.1 seconds of stepping reaches.
    hw.StepSeconds(5.1);
    EXPECT_EQ(player->metal, 4);
    calendar.By(
        6min);  // 21 minutes: the fifth life, and the countdown has nothing left to announce
    hw.StepSeconds(5.1);
    EXPECT_EQ(player->metal, 5);
    EXPECT_EQ(Meter("Lives"), Shaped("5"));
    EXPECT_EQ(Status(), Shaped("الأرواح مكتملة"));
    EXPECT_FALSE(Countdown().gameObject().activeSelf());

    calendar.By(60min);  // an hour more credits nothing above five
    hw.StepSeconds(5.1);
    EXPECT_EQ(player->metal, 5);
}

TEST_F(EconomyTest, CountdownRestartsForEachNextLife) {
    player->metal = 3;
    player->healthDueDatetime = LocalTime::ToString(LocalTime::Now() - 19min);
    OpenMenu();
    // 19 of the 20 minutes are over, so 60 seconds remain. The lower bound of 40 leaves room for
    // the real time the test takes.
    EXPECT_LE(Countdown().timeRemaining, 61);
    EXPECT_GE(Countdown().timeRemaining, 40);
    // Shown as minutes and seconds: "00:59" or so, by how long the test took on the real clock.
    const int left = static_cast<int>(Countdown().timeRemaining);
    // With 59 seconds left this builds "00:59"; with 60 it builds "01:" + "0" + "0", that is
    // "01:00". A single minute digit is enough because the bound above keeps the value at 61 or
    // less.
    EXPECT_EQ(Countdown().timeText->text,
              Shaped((left >= 60 ? "01:" : "00:") + std::string(left % 60 < 10 ? "0" : "") +
                     std::to_string(left % 60)));
    // 19 minutes and 70 seconds make 20:10, just past the moment when the life falls due.
    calendar.By(70s);
    hw.StepSeconds(5.1);
    EXPECT_EQ(player->metal, 4);
    // The next life's twenty minutes, less the ten seconds past the moved reference and the time
    // since the check.
    EXPECT_GT(Countdown().timeRemaining, 20 * 60 - 40) << "the next life's twenty minutes";
    // The life came due 10 seconds before the calendar's new time, so at most 1190 seconds of the
    // next 1200 can remain. The lower bound of 1160 allows 30 seconds for stepping and a slow
    // machine.
    EXPECT_LT(Countdown().timeRemaining, 20 * 60 - 10);
    EXPECT_TRUE(Countdown().timerIsRunning);
}

// A moment that cannot be the last spent life's (unreadable, or later than now: an edited file, a
// clock put back) would credit no life ever and show 00:00 for good: the wait starts again from
// now, said once in the log, and the next life comes twenty minutes on.
TEST_F(EconomyTest, AReferenceInTheFutureOrUnreadableRestartsTheWaitFromNow) {
    for (const std::string& moment :
         {LocalTime::ToString(LocalTime::Now() + 60min), std::string("soon")}) {
        SCOPED_TRACE(moment);
        const size_t seen = hw.log().lines().size();
        player->metal = 1;
        player->healthDueDatetime = moment;
        OpenMenu();
        EXPECT_EQ(player->metal, 1);
        ASSERT_TRUE(LocalTime::Parse(player->healthDueDatetime.value_or("")));
        EXPECT_LE(std::abs(SecondsSince(*player->healthDueDatetime)), 30);
        EXPECT_GT(Countdown().timeRemaining, 20 * 60 - 30) << "the countdown of a whole life";
        EXPECT_EQ(SaveManager::LoadPlayerData()->healthDueDatetime, player->healthDueDatetime);
        hw.StepSeconds(11);
        int warnings = 0;
        for (size_t k = seen; k < hw.log().lines().size(); ++k)
            warnings += hw.log().lines()[k].text.find(
                            "the wait for the next life starts again now") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        calendar.By(21min);
        hw.StepSeconds(5.1);
        EXPECT_EQ(player->metal, 2);
        calendar.By(-21min);
    }
}

TEST_F(EconomyTest, FullLivesAndTheGoldStatusLeaveTheCountdownAlone) {
    // 300 minutes would be worth 15 lives at one in twenty minutes. With full lives nothing is
    // due, and the stored moment must not move either.
    const std::string moment = LocalTime::ToString(LocalTime::Now() - 300min);
    player->healthDueDatetime = moment;
    OpenMenu();
    EXPECT_EQ(Status(), Shaped("الأرواح مكتملة"));
    EXPECT_FALSE(Countdown().gameObject().activeSelf());
    EXPECT_EQ(player->healthDueDatetime, moment);

    player->VIP = true;
    player->metal = 0;
    // The menu is opened again so that the scene is set up for the gold status. The old reference
    // is still in place, so a running HealthManager would refill the lives from 0; that they stay
    // at 0 shows that it is off.
    OpenMenu();
    auto* lives = hw.world().Find("Canvas/Header/LivesStatus")->GetComponent<HealthManager>();
    EXPECT_FALSE(lives->isActiveAndEnabled());
    hw.StepSeconds(6);
    EXPECT_EQ(player->metal, 0);
    EXPECT_EQ(Status(), "") << "as the scene has it";
}

TEST_F(EconomyTest, ATimerOfALongPastLifeShowsZeroAndStays) {
    // 25 minutes is 5 past the twenty, so the time left would be negative; the timer has to stop
    // at zero and not show a minus.
    player->healthDueDatetime = LocalTime::ToString(LocalTime::Now() - 25min);
    auto& obj = hw.world().CreateObject("Timer");
    auto* text = obj.AddComponent<engine::Text>();
    auto* timer = obj.AddComponent<Timer>();
    // Set before the first step, because the timer writes its time into this text as it runs.
    timer->timeText = text;
    hw.Step(3);
    EXPECT_EQ(text->text, Shaped("00:00"));
    EXPECT_FALSE(timer->timerIsRunning);
    // 75.9 seconds are one minute and 15.9 seconds. The fraction is cut off and not rounded, which
    // would give 01:16.
    timer->DisplayTime(75.9f);
    EXPECT_EQ(text->text, Shaped("01:15"));
}

TEST_F(EconomyTest, LivesPopupSellsLivesAboveFiveAndSendsTheShortToTheCoinsPopup) {
    // Enough for one life at 50 but not for two: the first purchase leaves 10. It also takes the
    // lives from five to six, since the limit of five holds for lives that come back with time and
    // not for bought ones.
    player->coins = 60;
    player->showAdIndex = 2;
    OpenMenu();
    Click("Canvas/Header/MeterBar/Lives");
    ASSERT_TRUE(Shown("Canvas/LivesPopup"));
    EXPECT_EQ(Text("Canvas/LivesPopup/Offers/AdOffer/Label"), Shaped("مشاهدة إعلان"));
    EXPECT_EQ(Text("Canvas/LivesPopup/Offers/CoinOffer/Label"), Shaped("50 قطعة نقود"));
    Click("Canvas/LivesPopup/Offers/CoinOffer");
    EXPECT_EQ(player->coins, 10);
    EXPECT_EQ(player->metal, 6);
    EXPECT_TRUE(
        hw.world().Find("Canvas/LivesPopup")->GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_EQ(Meter("Lives"), Shaped("6"));
    EXPECT_EQ(Meter("Coins"), Shaped("10"));
    // The click only starts the offer. The life is granted, and showAdIndex goes from 2 back to 0,
    // once the advertisement has been watched.
    Click("Canvas/LivesPopup/Offers/AdOffer");
    EXPECT_EQ(player->metal, 6) << "nothing before the advertisement is watched";
    ASSERT_TRUE(WatchAdvertisement());
    EXPECT_EQ(player->metal, 7);
    EXPECT_EQ(player->showAdIndex, 0);

    // 10 coins do not cover the price of 50, so this popup gives way to the coins popup and the
    // balance stays untouched.
    Click("Canvas/LivesPopup/Offers/CoinOffer");
    EXPECT_EQ(player->coins, 10) << "nothing charged";
    EXPECT_EQ(player->metal, 7);
    EXPECT_FALSE(Shown("Canvas/LivesPopup"));
    EXPECT_TRUE(Shown("Canvas/CoinsPopup"));
}

TEST_F(EconomyTest, GemsPopupExchangesCoinsAndCountsDownToTheFreeGem) {
    // Covers one exchange at 250 and leaves 50, too little for the second attempt at the end of
    // the test.
    player->coins = 300;
    OpenMenu();
    Click("Canvas/Header/MeterBar/Gems");
    hw.StepSeconds(0.4);  // the popup pops in
    ASSERT_TRUE(Shown("Canvas/GemsPopup"));
    // A new player's free gem is 30 days (and the countdown's 1200 s) ahead.
    EXPECT_EQ(Text("Canvas/GemsPopup/Content/Card/NextGemWait"), Shaped("30 يوم"));
    EXPECT_EQ(Text("Canvas/GemsPopup/Content/Card/NextGemDay"),
              Shaped(GemsManager::NextGemDay(player->Reward_Gem_Datetime.value_or(""))));
    // Stored dates have the month first and shown dates the day first; 24 cannot be a month, so a
    // mix-up would be noticed. The far year keeps the date ahead, and a day already past is shown
    // as today.
    EXPECT_EQ(GemsManager::NextGemDay("01/24/2127 10:00:00"), "24/01/2127");
    EXPECT_EQ(GemsManager::NextGemDay("01/24/2000 10:00:00"), "النهارده");
    EXPECT_EQ(GemsManager::NextGemDay(""), "—");
    EXPECT_EQ(Text("Canvas/GemsPopup/Buttons/ExchangeOffer/Label"), Shaped("250 قطعة نقود"));

    Click("Canvas/GemsPopup/Buttons/ExchangeOffer");
    EXPECT_EQ(player->coins, 50);
    EXPECT_EQ(player->gems, 1);
    EXPECT_TRUE(Shown("Canvas/GemWinPanel"));
    EXPECT_EQ(Meter("Gems"), Shaped("1"));
    // A tap anywhere plays the advertisement (one is ready by now), whose reward closes the
    // gem-won panel and the gems popup with it.
    hw.StepSeconds(1);
    // Fatal, since the tap on the panel can play an advertisement only when one is ready.
    ASSERT_TRUE(player->adsReady);
    Click("Canvas/GemWinPanel");
    ASSERT_TRUE(WatchAdvertisement());
    EXPECT_FALSE(Shown("Canvas/GemWinPanel"));
    EXPECT_FALSE(Shown("Canvas/GemsPopup"));
    Click("Canvas/Header/MeterBar/Gems");
    hw.StepSeconds(0.4);  // the popup pops in
    Click("Canvas/GemsPopup/Buttons/ExchangeOffer");
    EXPECT_EQ(player->coins, 50) << "nothing charged";
    EXPECT_FALSE(Shown("Canvas/GemsPopup"));
    EXPECT_TRUE(Shown("Canvas/CoinsPopup"));
}

// Each meter's popup grows from nothing every time it opens, the second opening as the first, and
// its dim covers the whole menu while the popup is still small; its close button shrinks it away.
TEST_F(EconomyTest, MeterPopupsPopFromNothingEachTimeTheyOpen) {
    OpenMenu();
    // The gems popup's close goes with its content, which moves when the exchange is hidden.
    for (const auto& [meter, close] :
         {std::pair{"Lives", "/CloseButton"}, std::pair{"Coins", "/CloseButton"},
          std::pair{"Gems", "/Content/CloseButton"}}) {
        const std::string popup = std::string("Canvas/") + meter + "Popup";
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(popup + " opening " + std::to_string(opening));
            Click(std::string("Canvas/Header/MeterBar/") + meter);
            hw.Step();
            engine::GameObject* shown = hw.world().Find(popup);
            ASSERT_TRUE(shown->activeInHierarchy());
            const float early = shown->transform.localScale.x;
            EXPECT_GT(early, 0);
            EXPECT_LT(early, 0.6f);
            const engine::Transform& dim = hw.world().Find(popup + "/Backdrop")->transform;
            EXPECT_GE(dim.size.x * early, 1080) << "the dim already covers the menu";
            EXPECT_GE(dim.size.y * early, 1920);
            hw.StepSeconds(0.4);
            EXPECT_EQ(shown->transform.localScale, engine::Vec3::one());
            Click(popup + close);
            hw.StepSeconds(0.17);  // past the little swell it takes before shrinking
            EXPECT_LT(shown->transform.localScale.x, 0.8f);
            hw.StepSeconds(0.15);
            EXPECT_FALSE(shown->activeInHierarchy());
        }
    }
}

TEST_F(EconomyTest, CoinsAdvertisementGrantsCoinsWithOneBurstPerEnabling) {
    OpenMenu();
    hw.StepSeconds(0.2);  // the advertisement loads
    Click("Canvas/Header/MeterBar/Coins");
    hw.StepSeconds(0.4);  // the popup pops in
    ASSERT_TRUE(Shown("Canvas/CoinsPopup"));
    EXPECT_EQ(Text("Canvas/CoinsPopup/Offers/AdOffer/Caption/Label"), Shaped("30 قطعة"));
    auto* burst = hw.world().Find("Canvas/CoinsSpawner")->GetComponent<CoinsSpawner>();
    auto* sound = hw.world().Find("Canvas/CoinsSpawner")->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(sound->isPlaying()) << "no burst when the scene opens";
    Click("Canvas/CoinsPopup/Offers/AdOffer");
    ASSERT_TRUE(WatchAdvertisement());
    // The 30 coins of the offer come on top of the 300 the player has here without the test
    // setting any.
    EXPECT_EQ(player->coins, 330);
    EXPECT_EQ(Meter("Coins"), Shaped("330"));
    EXPECT_TRUE(burst->enabled);
    EXPECT_TRUE(sound->isPlaying());
    int flying = 0;
    // Counts the coins of the pool that are active right after the reward; their number must be
    // the spawner's own coinsNum.
    for (auto& coin : burst->coins) flying += coin->activeSelf();
    EXPECT_EQ(flying, burst->coinsNum);
    hw.StepSeconds(2);
    EXPECT_FALSE(sound->isPlaying()) << "one sound, not one per coin";
    // No step lies between the two assignments and the check, so the sound has to start from the
    // enabling itself and not from a later update.
    burst->enabled = false;
    burst->enabled = true;
    EXPECT_TRUE(sound->isPlaying()) << "each enabling plays again";
}

TEST_F(EconomyTest, GoldStatusLeavesOnlyTheGemsMeterAndNoCoinsPopup) {
    player->VIP = true;
    OpenMenu();
    // These meters are gone from the scene and not just hidden, so the lookup itself returns null.
    EXPECT_EQ(hw.world().Find("Canvas/Header/MeterBar/Coins"), nullptr);
    EXPECT_EQ(hw.world().Find("Canvas/Header/MeterBar/Lives"), nullptr);
    EXPECT_EQ(hw.world().Find("Canvas/Header/MeterBar/AdFree"), nullptr);
    EXPECT_TRUE(Shown("Canvas/Header/MeterBar/Gems"));
    hw.world().Find("Canvas/CoinsPopup")->SetActive(true);
    // The removal shows only after a step. The popup is looked up by its path again, because a
    // pointer kept from before would point to a destroyed object.
    hw.Step();
    EXPECT_EQ(hw.world().Find("Canvas/CoinsPopup"), nullptr) << "it removes itself when it wakes";
    Click("Canvas/Header/MeterBar/Gems");
    // With the exchange buttons gone, the remaining content has to sit at the popup's origin.
    EXPECT_FALSE(Shown("Canvas/GemsPopup/Buttons"));
    EXPECT_EQ(hw.world().Find("Canvas/GemsPopup/Content")->transform.localPosition,
              (engine::Vec3{0, 0, 0}));
}

TEST_F(EconomyTest, APopupShownAgainShowsTheBalanceOfNow) {
    OpenMenu();
    // Each popup is opened and closed once before the balances change, so whatever it sets up at
    // its first opening is already done. The new values can then appear only if it refreshes its
    // labels each time it is shown.
    for (const char* popup : {"Canvas/CoinsPopup", "Canvas/GemsPopup", "Canvas/LivesPopup"}) {
        SCOPED_TRACE(popup);
        Open(popup);
        hw.world().Find(popup)->SetActive(false);
    }
    // A payment in the menu while they were closed (a song paid for with no life left).
    player->coins = 270;
    player->gems = 3;
    player->metal = 0;
    Open("Canvas/CoinsPopup");
    EXPECT_EQ(Text("Canvas/CoinsPopup/Backdrop/Card/Count/Value"), Shaped("270"));
    Open("Canvas/GemsPopup");
    EXPECT_EQ(Text("Canvas/GemsPopup/Content/Card/Count/Value"), Shaped("3"));
    Open("Canvas/LivesPopup");
    EXPECT_EQ(Text("Canvas/LivesPopup/Card/Count/Value"), Shaped("0"));
}

TEST_F(EconomyTest, AdFreeMeterShowsWhileThereAreAdFreeGames) {
    OpenMenu();
    EXPECT_FALSE(Shown("Canvas/Header/MeterBar/AdFree"));
    player->adFree = 2;
    // The count is set while the first menu is open; opening the menu again lets the meter bar be
    // set up with it.
    OpenMenu();
    EXPECT_TRUE(Shown("Canvas/Header/MeterBar/AdFree"));
    EXPECT_EQ(Meter("AdFree"), Shaped("2"));
}

}  // namespace
}  // namespace menu_test
