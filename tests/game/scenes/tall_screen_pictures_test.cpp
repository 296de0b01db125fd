// The screens on a phone taller than 9:16: the canvas keeps its layout and the screen shows more
// of it above and below, where each screen's background, stage and bands go on. No row of the
// frame is left as a black bar, and what belongs to the screen's top edge sits on it.
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_scenes_pictures --gtest_filter='Tall*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/display.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/testing/headless_world.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/scenes/thumb_sizes.h"

namespace {

using engine::backend::Pixels;

class TallScreen : public ::testing::TestWithParam<int> {
  protected:
    static constexpr int kWidth = 540;
    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;

    void SetUp() override {
        engine::RegisterMp3Decoder();
        std::string error;
        display = engine::backend::Display::OpenOffscreen(kWidth, GetParam(), &error);
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
        scenes::RegisterScenes(hw.world().scenes);
        hw.world().CreateObject("Player").AddComponent<Player>()->firstTime = false;
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    }

    Pixels Shoot(const std::string& name) {
        display->Draw();
        ExpectMadeForAThumb(hw.world(), name);
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            std::string error;
            EXPECT_TRUE(display->SavePng(
                std::string(folder) + "/tall_" + name + "_" + std::to_string(GetParam()) + ".png",
                &error))
                << error;
        }
        return display->ReadPixels();
    }

    // Rows drawn wholly black: the bars a letterboxed canvas leaves.
    static int BlackRows(const Pixels& p) {
        int black = 0;
        for (int y = 0; y < p.height; ++y) {
            bool lit = false;
            for (int x = 0; x < p.width && !lit; ++x) {
                const Pixels::Rgba c = p.At(x, y);
                lit = c.r + c.g + c.b > 6;
            }
            black += !lit;
        }
        return black;
    }
};

TEST_P(TallScreen, TheIntroAndTheMenuReachTheScreensEdges) {
    hw.LoadScene("IntroScene");
    hw.StepSeconds(2.5);
    EXPECT_EQ(BlackRows(Shoot("intro")), 0);
    hw.LoadScene("MenuScene");
    hw.StepSeconds(2);
    EXPECT_EQ(BlackRows(Shoot("menu")), 0);
}

TEST_P(TallScreen, TheStageRunsFromTheTopEdgeToTheBottom) {
    Player::instance->lastSelectedLevel = 3;
    hw.LoadScene("GameScene");
    Autoplay::Attach(hw.world(), {}, false);
    ASSERT_TRUE(hw.StepUntil([] { return SongManager::GetAudioSourceTime() >= 20; }, 60));
    const Pixels p = Shoot("game");
    EXPECT_EQ(BlackRows(p), 0);
    // The progress bar's filled part (pink, from the right) lines the top edge.
    const Pixels::Rgba bar = p.At(kWidth - 4, 2);
    EXPECT_GT(bar.r, 200);
    EXPECT_LT(bar.g, 120);
    // The lanes' colours reach the bottom edge: the first (pink) and the second (cyan).
    const Pixels::Rgba pink = p.At(kWidth / 8, p.height - 3),
                       cyan = p.At(3 * kWidth / 8, p.height - 3);
    EXPECT_GT(pink.r, pink.b / 2 + 10);
    EXPECT_GT(cyan.b, cyan.r + 10);
}

// 9:20, a common phone today, and 9:21, the tallest the canvas extends to.
INSTANTIATE_TEST_SUITE_P(Phones, TallScreen, ::testing::Values(1200, 1260));

}  // namespace
