#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "game/profile/local_time.h"
#include "game/profile/save_manager.h"
#include "game_rig.h"
#include "platform/ads/ad_services.h"
#include "platform/ads/house_panel.h"

namespace {

using engine::Vec3;

constexpr const char* kPopup = "Canvas/LoseGamePopup";
constexpr const char* kLongAgo = "01/01/2020 00:00:00";

// A game scene with the scene data's panels and a menu scene to go back to.
struct LostSong {
    GameRig rig{{.scenePanels = true}};

    // `settings`: key=value overrides, as --set gives them, made before the scene is built.
    explicit LostSong(int lives, const std::vector<std::string>& settings = {}) {
        for (const std::string& kv : settings) {
            const size_t eq = kv.find('=');
            std::string error;
            EXPECT_TRUE(engine::Settings::Set(kv.substr(0, eq), kv.substr(eq + 1), &error))
                << error;
        }
        rig.hw.world().scenes.Register("MenuScene", [](engine::World&) {});
        rig.LoadGameScene();
        rig.player().metal = lives;
        rig.player().healthDueDatetime = kLongAgo;
        rig.StartSong();
        rig.Hits(27);
        rig.Misses(4);            // 4 of 31 notes: lost
        rig.hw.StepSeconds(0.8);  // the popup's entrance is over
    }

    // Presses a button of the popup and waits for the scene it leads to.
    std::string Leave(const std::string& button) {
        const std::string before = engine::SceneManager::GetActiveSceneName();
        EXPECT_TRUE(rig.hw.Click(std::string(kPopup) + "/" + button));
        rig.hw.Step();
        return engine::SceneManager::GetActiveSceneName();
    }
};

std::optional<std::string> SavedStamp() {
    const auto stored = SaveManager::LoadPlayerData();
    if (!stored) return std::nullopt;
    return stored->healthDueDatetime;
}

// Leaving a lost song by the menu or the restart button costs a life; with no life left the
// restart button goes to the menu instead and saves nothing, while the menu button still starts
// the wait for the next life.
TEST(LosePopup, LivesRulesOfTheMenuAndRestartButtons) {
    struct Row {
        const char* button;
        int lives;
        int livesAfter;
        const char* scene;
        bool stampedAndSaved;
    };
    const Row rows[] = {
        {"RestartButton", 3, 2, "GameScene", true},  {"RestartButton", 1, 0, "GameScene", true},
        {"RestartButton", 0, 0, "MenuScene", false}, {"MenuButton", 3, 2, "MenuScene", true},
        {"MenuButton", 0, 0, "MenuScene", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.button << " with " << r.lives << " lives");
        LostSong lost(r.lives);
        ASSERT_TRUE(lost.rig.Active(kPopup));
        const int adIndex = lost.rig.player().showAdIndex;
        const std::optional<std::string> stampBefore = SavedStamp();

        EXPECT_EQ(lost.Leave(r.button), r.scene);
        Player& player = lost.rig.player();
        EXPECT_EQ(player.metal, r.livesAfter);
        EXPECT_EQ(player.showAdIndex, adIndex + 1);
        if (r.stampedAndSaved) {
            const auto stamp = LocalTime::Parse(player.healthDueDatetime.value_or(""));
            ASSERT_TRUE(stamp.has_value()) << player.healthDueDatetime.value_or("(null)");
            EXPECT_LT(std::chrono::abs(*stamp - LocalTime::Now()), std::chrono::seconds(5));
            const auto stored = SaveManager::LoadPlayerData();
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(stored->metal, r.livesAfter);
            EXPECT_EQ(stored->healthDueDatetime, player.healthDueDatetime);
        } else {
            EXPECT_EQ(player.healthDueDatetime, kLongAgo);
            EXPECT_EQ(SavedStamp(), stampBefore);
        }
        if (std::string(r.scene) == "GameScene") {
            // A fresh play of the song, waiting for its start button.
            EXPECT_TRUE(SongManager::GameIsPaused);
            EXPECT_EQ(lost.rig.score().notesIndex, 0);
            EXPECT_FALSE(lost.rig.Active(kPopup));
        }
    }
}

// The house advertisement the resume button plays, up and drawn over the popup.
platform::ads::HousePanel* ShowingAd(GameRig& rig) {
    rig.hw.StepUntil([] { return platform::ads::AdServices::showingPanel() != nullptr; }, 2);
    return platform::ads::AdServices::showingPanel();
}

// The resume button plays an advertisement; watched to the end and closed, it plays on from where
// the song stopped, for no life, with the misses forgiven; a second loss brings the popup back as
// it was left, without its entrance, and a second advertisement resumes again.
TEST(LosePopup, ResumeThroughTheAdvertisementPlaysOnAndASecondLossShowsThePopupAgain) {
    LostSong lost(3, {"ads.countdownSeconds=1"});
    GameRig& rig = lost.rig;
    const double stoppedAt = SongManager::GetAudioSourceTime();
    rig.hw.StepSeconds(0.5);
    EXPECT_EQ(SongManager::GetAudioSourceTime(), stoppedAt);

    ASSERT_TRUE(rig.hw.Click(std::string(kPopup) + "/ResumeButton"));
    platform::ads::HousePanel* ad = ShowingAd(rig);
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->closable());
    rig.hw.StepSeconds(1.1);
    EXPECT_TRUE(rig.Active(kPopup)) << "the song waits for the advertisement to close";
    EXPECT_TRUE(SongManager::GameIsPaused);
    ASSERT_TRUE(rig.hw.Click("HouseAd/CloseButton"));
    EXPECT_FALSE(rig.Active(kPopup));
    EXPECT_FALSE(SongManager::GameIsPaused);
    EXPECT_EQ(rig.score().warningIndex, 0);
    EXPECT_EQ(rig.player().metal, 3);
    EXPECT_EQ(rig.player().showAdIndex, 0);
    rig.hw.StepSeconds(0.5);
    EXPECT_GT(SongManager::GetAudioSourceTime(), stoppedAt + 0.4);

    // The miss budget is measured against every note judged so far: three misses of 34 notes
    // play on, the fourth of 35 loses again.
    rig.Misses(3);
    EXPECT_FALSE(rig.Active(kPopup));
    rig.Misses(1);
    ASSERT_TRUE(rig.Active(kPopup));
    EXPECT_TRUE(SongManager::GameIsPaused);
    rig.hw.Step();
    EXPECT_EQ(rig.Find(std::string(kPopup) + "/MenuButton").transform.localPosition,
              Vec3(200, -50, 0));
    EXPECT_EQ(rig.Find(std::string(kPopup) + "/ResumeButton").transform.localPosition,
              Vec3(0, 200, 0));

    rig.hw.StepSeconds(1);  // the advertisement loads again after its show
    ASSERT_TRUE(rig.hw.Click(std::string(kPopup) + "/ResumeButton"));
    ASSERT_NE(ShowingAd(rig), nullptr);
    rig.hw.StepSeconds(1.1);
    ASSERT_TRUE(rig.hw.Click("HouseAd/CloseButton"));
    EXPECT_FALSE(rig.Active(kPopup));
    EXPECT_FALSE(SongManager::GameIsPaused);
}

// An advertisement left before its end grants nothing, and with none to show the player is told
// so; either way the popup stays and the song stays paused.
TEST(LosePopup, ResumeWithoutAWatchedAdvertisementStaysLost) {
    struct Row {
        const char* setting;
        bool adShown;
    };
    const Row rows[] = {
        {"ads.earlyCloseSeconds=0.5", true},
        {"ads.fillRate=0", false},
        {"ads.loadFailure=network down", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.setting);
        LostSong lost(3, {r.setting});
        GameRig& rig = lost.rig;
        ASSERT_TRUE(rig.hw.Click(std::string(kPopup) + "/ResumeButton"));
        EXPECT_EQ(ShowingAd(rig) != nullptr, r.adShown);
        rig.hw.StepSeconds(1);
        EXPECT_EQ(platform::ads::AdServices::showingPanel(), nullptr);
        EXPECT_TRUE(rig.Active(kPopup));
        EXPECT_TRUE(SongManager::GameIsPaused);
        EXPECT_EQ(rig.Active("Canvas/AdInfoPopup"), !r.adShown);
        EXPECT_EQ(rig.player().metal, 3);
    }
}

// The menu and restart buttons cross over as they grow, the resume button slides in from the
// left; with gold status the resume button carries no advertisement mark.
TEST(LosePopup, EntranceAndTheAdvertisementMark) {
    for (const bool gold : {false, true}) {
        SCOPED_TRACE(gold ? "gold status" : "no gold status");
        GameRig rig({.scenePanels = true});
        rig.LoadGameScene();
        rig.player().VIP = gold;
        rig.StartSong();
        rig.Hits(27);
        rig.Misses(4);
        engine::GameObject& menu = rig.Find(std::string(kPopup) + "/MenuButton");
        engine::GameObject& reset = rig.Find(std::string(kPopup) + "/RestartButton");
        engine::GameObject& resume = rig.Find(std::string(kPopup) + "/ResumeButton");
        EXPECT_EQ(menu.transform.localPosition, Vec3(-200, -50, 0));
        EXPECT_EQ(reset.transform.localPosition, Vec3(200, -50, 0));
        EXPECT_EQ(resume.transform.localPosition, Vec3(-1200, 200, 0));
        EXPECT_EQ(menu.transform.localScale, Vec3::zero());
        rig.hw.StepSeconds(0.75);
        EXPECT_EQ(menu.transform.localPosition, Vec3(200, -50, 0));
        EXPECT_EQ(reset.transform.localPosition, Vec3(-200, -50, 0));
        EXPECT_EQ(resume.transform.localPosition, Vec3(0, 200, 0));
        EXPECT_EQ(menu.transform.localScale, Vec3::one());
        EXPECT_EQ(reset.transform.localScale, Vec3::one());
        EXPECT_FLOAT_EQ(rig.Find(std::string(kPopup) + "/Background")
                            .GetComponent<engine::CanvasGroup>()
                            ->alpha,
                        0.8f);

        EXPECT_EQ(rig.Active(std::string(kPopup) + "/ResumeButton/AdPic"), !gold);
        EXPECT_EQ(
            rig.Find(std::string(kPopup) + "/ResumeButton/Label").transform.localPosition.x == 0,
            gold);
    }
}

}  // namespace
