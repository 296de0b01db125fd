// The central rewarded advertisement and the interstitial, in a small scene of their own.
#include "game/services/rewarded_ads.h"

#include <gtest/gtest.h>

#include "ads_rig.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "game/economy/coins_manager.h"
#include "game/economy/health_popup.h"
#include "game/play/song_manager.h"
#include "game/services/daily_rewards_ad.h"
#include "game/services/interstitial_example.h"
#include "game/ui/right_to_left_text.h"

namespace {

// A scene with the central advertisement and the panels its rewards open and close.
struct RewardedScene {
    AdsRig rig;
    // Belongs to the world inside `rig` and hangs under the canvas, so it must not be used once a
    // reward has loaded GameScene and the old scene is gone.
    RewardedAds* ads = nullptr;

    // `With(settings)` runs in the initialiser, so the overrides are in place before the world
    // starts and the first advertisement loads.
    explicit RewardedScene(const std::vector<std::string>& settings = {}) : rig(With(settings)) {
        engine::World& w = rig.hw.world();
        w.scenes.Register("GameScene", [](engine::World&) {});
        engine::GameObject& canvas = w.CreateObject("Canvas");
        for (const char* name :
             {"LoadingPanel", "HealthPopup", "InfoPanel", "GemPopup", "GemsWinPanel", "Form"}) {
            engine::GameObject& panel = w.CreateObject(name, &canvas);
            const std::string n = name;
            // The three panels that a reward or a refusal may close start open, and the ones that
            // may be opened start hidden, so either change shows up in `Active`.
            panel.SetActive(n == "GemPopup" || n == "GemsWinPanel" || n == "Form");
        }
        ads = w.CreateObject("RewardedAds", &canvas).AddComponent<RewardedAds>();
        ads->loadingPanel = w.Find("Canvas/LoadingPanel");
        ads->healthPopup = w.Find("Canvas/HealthPopup");
        ads->infoPanel = w.Find("Canvas/InfoPanel");
        ads->gemPopup = w.Find("Canvas/GemPopup");
        ads->gemsWinPanel = w.Find("Canvas/GemsWinPanel");
        ads->form = w.Find("Canvas/Form");
        ads->infoTitle =
            w.CreateObject("Title", w.Find("Canvas/InfoPanel")).AddComponent<RightToLeftText>();
        ads->infoDesc =
            w.CreateObject("Desc", w.Find("Canvas/InfoPanel")).AddComponent<RightToLeftText>();
        ads->healthManager = w.CreateObject("Lives", &canvas).AddComponent<HealthPopup>();
        // Matches the one life the type 3 row expects; the 30 coins below match the type 6 row.
        // Change either and its row must follow.
        ads->healthManager->pack1 = 1;
        ads->coinsManager = w.CreateObject("Coins", &canvas).AddComponent<CoinsManager>();
        ads->coinsManager->pack1 = 30;
        rig.hw.StepSeconds(0.7);  // initialised and loaded
    }
    // Takes the list by value, so the caller's copy stays as it was. The one-second countdown
    // keeps each full watch short yet leaves room for an early close at 0.5 s.
    static std::vector<std::string> With(std::vector<std::string> settings) {
        settings.push_back("ads.countdownSeconds=1");
        return settings;
    }
    bool Active(const char* name) { return rig.Active(std::string("Canvas/") + name); }
};

// Each request type's reward, given at the close of an advertisement watched to its end.
TEST(RewardedAds, EachRequestTypesReward) {
    struct Row {
        int type;
        int lives;
        const char* opened;  // a panel the reward shows, or null
        bool gameSceneLoaded;
        // Lives come before coins in the aggregate, so the type 6 row needs an explicit 0 to reach
        // its 30 coins.
        int livesGiven = 0, coinsGiven = 0;
    };
    // Type 0 appears twice because its reward depends on the lives left: with 3 it shows the
    // loading panel and loads GameScene, with 0 it opens the health popup and stays.
    const Row rows[] = {
        {0, 3, "LoadingPanel", true}, {0, 0, "HealthPopup", false}, {1, 3, nullptr, false},
        {2, 3, nullptr, false},       {3, 3, nullptr, false, 1},    {6, 3, nullptr, false, 0, 30},
        {7, 3, nullptr, false},       {8, 3, nullptr, false},       {9, 3, nullptr, false},
        {10, 3, nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << ", " << r.lives << " lives");
        // Built anew for every row, since rewards change lives, coins, panels and the active
        // scene.
        RewardedScene scene;
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "");
        ASSERT_TRUE(scene.rig.player().adsReady);
        EXPECT_TRUE(scene.rig.hw.log().Contains("Ad loaded"));
        scene.rig.player().metal = r.lives;
        const int coins = scene.rig.player().coins;
        // The song starts out paused as lost so that a reward which resumes it can be told apart;
        // only type 1 is expected to clear the flag.
        GamePause::Pause(GamePause::Reason::Lost);
        scene.ads->AdRequest(r.type);
        EXPECT_TRUE(scene.rig.hw.log().Contains("Ad Request Type " + std::to_string(r.type)));
        ASSERT_TRUE(scene.rig.WaitForAd());
        EXPECT_FALSE(scene.Active("LoadingPanel")) << "nothing before the reward";
        ASSERT_TRUE(scene.rig.WatchToTheEnd());
        EXPECT_TRUE(scene.rig.hw.log().Contains("Received reward: type:house; amount:1"));
        EXPECT_TRUE(scene.rig.hw.log().Contains("Ad shown!"));
        EXPECT_TRUE(scene.rig.hw.log().Contains("Ad has closed"));
        // Only the opening of the logged event is compared, up to its brace; the fields after it
        // are left unchecked.
        EXPECT_TRUE(
            scene.rig.hw.log().Contains("Impression event from ad unit id Rewarded_Android {\n"));
        EXPECT_EQ(SongManager::GameIsPaused, r.type != 1);
        EXPECT_EQ(scene.rig.player().metal, r.lives + r.livesGiven);
        EXPECT_EQ(scene.rig.player().coins, coins + r.coinsGiven);
        // The panel checks below would fail here: `Active` gives false for an object that is gone,
        // while GemPopup is expected open for every type but 10.
        if (r.gameSceneLoaded) {
            EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "GameScene");
            continue;  // the menu's panels went with their scene
        }
        // The null test comes first because a `std::string` must not be built from a null
        // `opened`; rows without a panel then expect both to be hidden.
        for (const char* panel : {"LoadingPanel", "HealthPopup"})
            EXPECT_EQ(scene.Active(panel), r.opened && std::string(r.opened) == panel) << panel;
        EXPECT_EQ(scene.Active("GemPopup"), r.type != 10);
        EXPECT_EQ(scene.Active("GemsWinPanel"), r.type != 10);
    }
}

// No advertisement ready, a failed show, and one left before its end.
TEST(RewardedAds, WhatThePlayerIsToldAndASkipGrantsNothing) {
    {
        SCOPED_TRACE("none ready");
        RewardedScene scene({"ads.fillRate=0"});
        EXPECT_TRUE(scene.rig.hw.log().Contains("Failed to load ad Rewarded Ads"));
        EXPECT_FALSE(scene.rig.player().adsReady);
        scene.ads->AdRequest(0);
        EXPECT_TRUE(scene.Active("InfoPanel"));
        // The form closes when nothing is ready but stays open after a failed show. The two titles
        // differ as well, by an exclamation mark, so each case proves which path ran.
        EXPECT_FALSE(scene.Active("Form"));
        EXPECT_EQ(scene.ads->infoTitle->GetText(), "نعتذر");
        EXPECT_EQ(scene.ads->infoDesc->GetText(),
                  "الإعلانات غير متوفرة حالياً.. يرجى معاودة التجربة لاحقاً");
        EXPECT_EQ(scene.rig.WaitForAd(), nullptr);
    }
    {
        SCOPED_TRACE("show failure");
        RewardedScene scene({"ads.showFailure=renderer lost"});
        scene.ads->AdRequest(6);
        // Unlike the refusal above, which is visible as soon as `AdRequest` returns, the failed
        // show is given a few frames to report back.
        scene.rig.hw.Step(3);
        EXPECT_TRUE(scene.rig.hw.log().Contains("renderer lost"));
        EXPECT_TRUE(scene.rig.hw.log().Contains("Faild to show ad Rewarded Ads"));
        EXPECT_TRUE(scene.Active("InfoPanel"));
        EXPECT_TRUE(scene.Active("Form"));
        EXPECT_EQ(scene.ads->infoTitle->GetText(), "نعتذر!");
        EXPECT_EQ(scene.ads->infoDesc->GetText(), "الإعلانات غير متاحة. يرجى إعادة المحاولة لاحقاً");
    }
    {
        SCOPED_TRACE("closed early");
        RewardedScene scene({"ads.earlyCloseSeconds=0.5"});
        scene.ads->AdRequest(0);
        ASSERT_TRUE(scene.rig.WaitForAd());
        // Runs past both the early close at 0.5 s and the full countdown of 1 s, so a reward
        // arriving late would be caught too.
        scene.rig.hw.StepSeconds(1.5);
        EXPECT_EQ(platform::ads::AdServices::showingPanel(), nullptr);
        EXPECT_FALSE(scene.rig.hw.log().Contains("Received reward"));
        EXPECT_FALSE(scene.Active("LoadingPanel"));
        // A granted type 0 with lives left would have asked for GameScene, so an empty `pending`
        // confirms nothing was given.
        EXPECT_FALSE(scene.rig.hw.world().scenes.pending.has_value());
    }
}

// The interstitial: every second departure shows one, and the scene changes when it closes.
TEST(InterstitialExample, EverySecondDeparture) {
    AdsRig rig({"ads.countdownSeconds=1", "ads.loadDelaySeconds=0"});
    engine::World& w = rig.hw.world();
    w.scenes.Register("MenuScene", [](engine::World&) {});
    w.scenes.Register("GameScene", [](engine::World&) {});
    auto* inter = w.CreateObject("Interstitial").AddComponent<InterstitialExample>();
    inter->androidAdUnitId = "Interstitial_Android";
    // The first departure really loads MenuScene, and the same component has to survive that to
    // serve the second one.
    engine::DontDestroyOnLoad(inter->gameObject());
    rig.hw.StepSeconds(0.2);

    // From 0 the first departure only raises the index to 1 and leaves; the second finds 1, shows
    // the advertisement and sets it back to 0.
    rig.player().showAdIndex = 0;
    inter->ShowInterstitialAndBack();
    EXPECT_EQ(rig.player().showAdIndex, 1);
    EXPECT_EQ(w.scenes.pending, std::optional<std::string>("MenuScene"))
        << "no advertisement the first time";
    // Lets the MenuScene load finish and clear `pending`, otherwise the check after the next
    // departure would see the old request.
    rig.hw.Step(2);

    inter->ShowInterstitialAndRepeat();
    EXPECT_FALSE(w.scenes.pending.has_value()) << "the scene waits for the advertisement";
    ASSERT_TRUE(rig.WatchToTheEnd());
    EXPECT_EQ(rig.player().showAdIndex, 0);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "GameScene");
}

// Due, but nothing to show: the player leaves anyway, and the next departure tries again.
TEST(InterstitialExample, DueWithoutAnAdvertisementStillLeaves) {
    AdsRig rig({"ads.fillRate=0"});
    engine::World& w = rig.hw.world();
    w.scenes.Register("MenuScene", [](engine::World&) {});
    auto* inter = w.CreateObject("Interstitial").AddComponent<InterstitialExample>();
    rig.hw.StepSeconds(1);
    rig.player().showAdIndex = 1;
    inter->ShowInterstitialAndBack();
    EXPECT_EQ(w.scenes.pending, std::optional<std::string>("MenuScene"));
    // The index stays at 1 instead of going back to 0, which is what keeps the advertisement due.
    EXPECT_EQ(rig.player().showAdIndex, 1);
}

}  // namespace

namespace {

// The daily ladder's advertisement pays the rung once, after the watch; one left early pays
// nothing.
TEST(DailyRewardsAd, PaysOnceAfterTheWatch) {
    AdsRig rig({"ads.countdownSeconds=1", "ads.loadDelaySeconds=0"});
    auto* ad = rig.hw.world().CreateObject("DailyAd").AddComponent<DailyRewardsAd>();
    ad->androidAdUnitId = "Rewarded_Daily";
    rig.hw.StepSeconds(0.2);
    int paid = 0;
    // Counts calls rather than setting a flag, so a reward paid twice would read 2.
    ad->Play([&] { ++paid; });
    ASSERT_TRUE(rig.WatchToTheEnd());
    EXPECT_EQ(paid, 1);

    // Changed while the world runs, so it touches only the second advertisement: that one closes
    // after 0.3 s, short of its 1 s countdown.
    ASSERT_TRUE(engine::Settings::Set("ads.earlyCloseSeconds", "0.3", nullptr));
    rig.hw.StepSeconds(0.2);
    ad->Play([&] { ++paid; });
    ASSERT_NE(rig.WaitForAd(), nullptr);
    rig.hw.StepSeconds(1);
    EXPECT_EQ(platform::ads::AdServices::showingPanel(), nullptr);
    // Still 1: the skipped watch paid nothing, and the first callback did not run again.
    EXPECT_EQ(paid, 1);
}

}  // namespace
