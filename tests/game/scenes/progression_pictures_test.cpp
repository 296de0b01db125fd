// The statistics screen, the quests panel, the reward popups and the gem-won panel as the player
// sees them, drawn in software at the canvas's own size over a plain menu backdrop. The menu's
// command line cannot open these screens, so the test keeps its pictures when ZARVELLO_PICTURES
// names a folder:
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_progression_pictures
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/backend/display.h"
#include "engine/camera.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/gem_win_panel.h"
#include "game/scenes/progression_panels.h"
#include "game/scenes/scene_kit.h"
#include "tests/game/scenes/thumb_sizes.h"

namespace {

using namespace std::chrono_literals;
using engine::backend::Pixels;

class ProgressionPictures : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;
    Player* player = nullptr;
    scenes::ProgressionPanels panels;

    void SetUp() override {
        LocalTime::offset = 0s;
        std::string error;
        display = engine::backend::Display::OpenOffscreen(1080, 1920, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
        player = hw.world().CreateObject("Player").AddComponent<Player>();
        player->Day_Joined = LocalTime::ToString(LocalTime::Now() - 4 * 24h);
        // Eight games played, better and worse ones.
        player->all = 5200;
        player->score = 4630;
        player->combo = 212;
        player->bpm = 112;
        player->duration = 7260;
        player->accuracy = 0.061;
        player->ended = 8;
        player->started = 9;
        player->scoreGame = {40, 95, 60, 130, 88, 150, 120, 212};
        player->accuracyGame = {0.09, 0.07, 0.08, 0.05, 0.065, 0.04, 0.055, 0.035};
        player->gameNum = player->gameNumAcuracy = 8;
    }
    void TearDown() override { LocalTime::offset = 0s; }

    void Build() {
        hw.world().scenes.Register("Panels", [this](engine::World& world) {
            engine::GameObject& canvas = scenes::kit::MakeCanvas(world);
            scenes::kit::MakeShape(canvas, "Menu", engine::Sprite::Shape::Square, {0, 0},
                                   {1080, 1920}, engine::Color::Rgb(14, 32, 52));
            scenes::kit::MakeLabel(canvas, "Title", "القايمة", {0, 700}, {900, 240}, 140,
                                   engine::Color::White());
            panels = scenes::BuildProgressionPanels(canvas, {});
        });
        hw.LoadScene("Panels");
    }
    // Draws the frame and keeps it as `name`.png when asked; returns the frame.
    Pixels Picture(const std::string& name) {
        display->Draw();
        ExpectMadeForAThumb(hw.world(), name);
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            std::string error;
            const std::string path = std::string(folder) + "/" + name + ".png";
            EXPECT_TRUE(display->SavePng(path, &error)) << error;
            std::printf("%s: %s\n", name.c_str(), path.c_str());
        }
        return display->ReadPixels();
    }
    // The colour drawn at a canvas point.
    static Pixels::Rgba At(const Pixels& pixels, engine::Vec2 canvas) {
        const engine::Vec3 at = engine::Camera::WorldToScreenPoint(
            {canvas.x / engine::CanvasMetrics::kUnitsPerWorldUnit,
             canvas.y / engine::CanvasMetrics::kUnitsPerWorldUnit, 0});
        return pixels.At(static_cast<int>(at.x), pixels.height - 1 - static_cast<int>(at.y));
    }
};

TEST_F(ProgressionPictures, StatisticsAfterEightGames) {
    Build();
    panels.statsScreen->SetActive(true);
    hw.StepSeconds(1.2);
    const Pixels pixels = Picture("stats");
    // The newest game's combo bar stands in pink above the chart's floor.
    const Pixels::Rgba bar = At(pixels, {385 - 7 * 106.0f, -610 - 110 + 60});
    EXPECT_GT(bar.r, 200);
    EXPECT_LT(bar.g, 120);
}

TEST_F(ProgressionPictures, QuestsPanel) {
    Build();
    panels.statsScreen->SetActive(true);
    hw.StepSeconds(1);
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/Tabs/QuestsTab"));
    hw.StepSeconds(1);
    Picture("quests");
    EXPECT_NE(hw.world().Find("Canvas/StatsScreen/QuestsPanel/Quest3"), nullptr);
}

TEST_F(ProgressionPictures, QuestRewardAndDailyGift) {
    player->Reward_Claim_Datetime = LocalTime::ToString(LocalTime::Now() - 24h);
    Build();
    hw.StepSeconds(6);  // the first offer pass: our thousand-hits quest is met
    ASSERT_TRUE(hw.world().Find("Canvas/QuestRewardCanvas")->activeSelf());
    Picture("quest_reward");
    ASSERT_TRUE(hw.Click("Canvas/QuestRewardCanvas/Card/CloseButton"));
    hw.StepSeconds(0.3);  // it shrinks away
    panels.dailyRewards->OnOpenButtonClick();
    hw.StepSeconds(0.4);  // the card pops in
    Picture("daily_gift");
}

TEST_F(ProgressionPictures, MakersMoreAndAnExplanation) {
    Build();
    panels.statsScreen->SetActive(true);
    hw.StepSeconds(1);
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/Tabs/KelvaroTab"));
    hw.StepSeconds(0.6);
    Picture("makers");
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/Tabs/MoreTab"));
    hw.StepSeconds(0.6);
    Picture("more");
    ASSERT_TRUE(hw.Click("Canvas/StatsScreen/MorePanel/Info1"));
    hw.StepSeconds(0.4);  // the card pops in
    Picture("explanation");
    EXPECT_TRUE(hw.world().Find("Canvas/InfoPopup")->activeSelf());
}

TEST_F(ProgressionPictures, DailyGiftTaken) {
    Build();
    panels.dailyRewards->OnOpenButtonClick();
    hw.StepSeconds(0.4);  // the card pops in
    Picture("daily_gift_taken");
}

TEST_F(ProgressionPictures, GemWon) {
    Build();
    panels.gemWin->gameObject().SetActive(true);
    hw.StepSeconds(1.2);
    Picture("gem_won");
}

}  // namespace
