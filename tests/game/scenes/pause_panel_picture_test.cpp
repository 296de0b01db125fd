// The pause panel as the player sees it: drawn in software over a stopped song of our catalogue.
// The command line has no way to press the pause button, so this test also keeps the picture
// when ZARVELLO_PICTURES names a folder:
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_scenes_pictures   -> /tmp/pause.png
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/display.h"
#include "engine/camera.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/scenes/thumb_sizes.h"

namespace {

using engine::backend::Pixels;

TEST(PausePanelPicture, TheButtonsAreDrawnOverTheStoppedSong) {
    engine::testing::HeadlessWorld hw;
    engine::RegisterMp3Decoder();
    std::string error;
    // The game's own picture size, attached before the scene is built, as the game does.
    auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
    ASSERT_TRUE(display) << error;
    display->Attach(hw.world());
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    Player::instance->lastSelectedLevel = 5;  // a song with holds, coins and a countdown
    scenes::RegisterScenes(hw.world().scenes);
    Autoplay::Attach(hw.world(), AutoplayMode{}, false);
    hw.LoadScene("GameScene");
    ASSERT_TRUE(
        hw.StepUntil([] { return SongManager::Instance && !SongManager::GameIsPaused; }, 2));
    hw.StepSeconds(12);

    ASSERT_TRUE(hw.Click("Canvas/PauseButton"));
    hw.StepSeconds(1);  // the panel's entrance lasts 0.7 s
    ASSERT_TRUE(SongManager::GameIsPaused);
    const engine::GameObject* panel = hw.world().Find("Canvas/PauseGamePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    display->Draw();
    ExpectMadeForAThumb(hw.world(), "pause");

    // Each button is drawn in its own colour at its final place, beside its caption.
    const Pixels pixels = display->ReadPixels();
    for (const char* name : {"ResumeButton", "RestartButton", "MenuButton"}) {
        SCOPED_TRACE(name);
        const engine::GameObject* button =
            hw.world().Find(std::string("Canvas/PauseGamePanel/") + name);
        ASSERT_NE(button, nullptr);
        const engine::Color want = button->GetComponent<engine::Image>()->color;
        const engine::Vec3 at = engine::Camera::WorldToScreenPoint(
            button->transform.TransformPoint(engine::Vec3(-0.4f * button->transform.size.x, 0, 0)));
        const Pixels::Rgba got =
            pixels.At(static_cast<int>(at.x), pixels.height - 1 - static_cast<int>(at.y));
        EXPECT_NEAR(got.r, want.r * 255, 2);
        EXPECT_NEAR(got.g, want.g * 255, 2);
        EXPECT_NEAR(got.b, want.b * 255, 2);
    }

    if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
        const std::string path = std::string(folder) + "/pause.png";
        EXPECT_TRUE(display->SavePng(path, &error)) << error;
        std::printf("the pause panel: %s\n", path.c_str());
    }
}

}  // namespace
