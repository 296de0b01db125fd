// The intro scene's screens as the player sees them, drawn in software at the game's picture size:
// the tutorial's pages, the intro after its entrance, and the gold-status logo. Each is checked for
// the colour of one of its pieces; with ZARVELLO_PICTURES naming a folder the pictures are kept:
//   ZARVELLO_PICTURES=/tmp build/tests/game/scenes/test_scenes_pictures
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/display.h"
#include "engine/camera.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"
#include "game/scenes/scenes.h"
#include "game/ui/latency_calibration.h"
#include "tests/game/scenes/thumb_sizes.h"
#include "tests/game/ui/calibration_player.h"

namespace {

using engine::backend::Pixels;

class IntroPictures : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;
    std::unique_ptr<engine::backend::Display> display;

    void SetUp() override {
        std::string error;
        display = engine::backend::Display::OpenOffscreen(540, 960, &error);
        ASSERT_TRUE(display) << error;
        display->Attach(hw.world());
        scenes::RegisterScenes(hw.world().scenes);
    }

    // A returning player: the save says the tutorial was done.
    void ReturningPlayer(bool gold = false) {
        hw.LoadScene("IntroScene");
        Player::instance->firstTime = false;
        Player::instance->VIP = gold;
        Player::instance->End_Temp_VIP =
            LocalTime::ToString(LocalTime::Now() + std::chrono::hours(24));
        ASSERT_TRUE(Player::instance->SavePlayerData());
        engine::Destroy(Player::instance->gameObject());
        hw.Step();
        engine::SceneManager::LoadScene("IntroScene");
        hw.Step();
    }

    // Draws the frame, keeps it when asked, and returns the colour at a canvas point.
    Pixels::Rgba Shoot(const std::string& name, engine::Vec2 canvasPoint) {
        display->Draw();
        ExpectMadeForAThumb(hw.world(), name);
        if (const char* folder = std::getenv("ZARVELLO_PICTURES")) {
            std::string error;
            const std::string path = std::string(folder) + "/" + name + ".png";
            EXPECT_TRUE(display->SavePng(path, &error)) << error;
            std::printf("%s: %s\n", name.c_str(), path.c_str());
        }
        const Pixels pixels = display->ReadPixels();
        const float k = 540.0f / 1080.0f;
        return pixels.At(static_cast<int>(270 + canvasPoint.x * k),
                         static_cast<int>(480 - canvasPoint.y * k));
    }

    static void ExpectColor(Pixels::Rgba got, engine::Color want) {
        EXPECT_NEAR(got.r, want.r * 255, 3);
        EXPECT_NEAR(got.g, want.g * 255, 3);
        EXPECT_NEAR(got.b, want.b * 255, 3);
    }
    engine::Color ColorOf(const std::string& path) {
        const engine::GameObject* obj = hw.world().Find(path);
        EXPECT_NE(obj, nullptr) << path;
        return obj ? obj->GetComponent<engine::Image>()->color : engine::Color::Clear();
    }
};

TEST_F(IntroPictures, TheTutorialPagesOneAfterAnother) {
    hw.LoadScene("IntroScene");
    hw.StepSeconds(0.5);
    const std::string tutorial = "Canvas/IntroPanel/Tutorial/";
    // The next button's right end, clear of its caption.
    ExpectColor(Shoot("tutorial_1_how_to_play", {250, -800}), ColorOf(tutorial + "NextButton"));
    const char* answers[2] = {"Page1/YesHolder/YesButton", "Page2/NoHolder/NoButton"};
    const char* names[2] = {"tutorial_2_age", "tutorial_3_network"};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(hw.Click(tutorial + "NextButton"));
        hw.StepSeconds(0.6);
        ASSERT_TRUE(hw.Click(tutorial + answers[k]));
        hw.StepSeconds(0.1);
        // The answer's white ring shows beside the answer's button.
        const engine::Vec2 button =
            engine::testing::HeadlessWorld::CanvasOf(*hw.world().Find(tutorial + answers[k]));
        ExpectColor(Shoot(names[k], {button.x + 158, button.y}), engine::Color::White());
    }
    ASSERT_TRUE(hw.Click(tutorial + "NextButton"));
    hw.StepSeconds(0.6);
    ExpectColor(Shoot("tutorial_4_ready", {250, -800}), ColorOf(tutorial + "FinishButton"));
}

TEST_F(IntroPictures, TheIntroAfterItsEntranceAndTheGoldLogo) {
    ReturningPlayer();
    hw.StepSeconds(0.15);  // the background is fading in: no button stands on the black yet
    const Pixels::Rgba early = Shoot("intro_entrance", {300, -250});
    EXPECT_LT(early.r + early.g + early.b, 120) << "the start button's place is still dark";
    hw.StepSeconds(2.35);  // the quit button is the last to arrive, 1.5 s after the logo
    ExpectColor(Shoot("intro", {300, -250}),
                ColorOf("Canvas/IntroPanel/StartButtonHolder/StartButton"));

    ReturningPlayer(true);
    hw.StepSeconds(2.5);
    const Pixels::Rgba star = Shoot("intro_gold", {0, 600});
    EXPECT_GT(star.r, 200);  // the gold star's point above its lanes, where the plain logo is pink
    EXPECT_GT(star.g, 150);
}

TEST_F(IntroPictures, TheOptionsTheirDialogAndTheInstructions) {
    ReturningPlayer();
    hw.StepSeconds(2.5);
    ASSERT_TRUE(hw.Click("Canvas/IntroPanel/OptionsButtonHolder/OptionsButton"));
    hw.StepSeconds(0.5);
    const std::string card = "Canvas/OptionsPopup/Card/";
    // The reset button's right end, and the plus of the volume.
    ExpectColor(Shoot("options", {370, -550}), ColorOf(card + "ResetButton"));
    ExpectColor(Shoot("options", {(-230 + 170) + 30, 350}),
                ColorOf(card + "Volume/IncreaseButton"));

    ASSERT_TRUE(hw.Click(card + "ResetButton"));
    hw.StepSeconds(0.2);
    ExpectColor(Shoot("options_reset_dialog", {320, -260}),
                ColorOf("Canvas/OptionsPopup/InfoPopup/ApproveButton"));
    ASSERT_TRUE(hw.Click("Canvas/OptionsPopup/InfoPopup/CancelButton"));

    ASSERT_TRUE(hw.Click(card + "InstructionsButton"));
    hw.StepSeconds(0.5);
    ExpectColor(Shoot("options_instructions", {0, -900}),
                ColorOf("Canvas/OptionsPopup/InstructionsPanelHolder/InstructionsPanel/Card"));
}

// The timing page: ready, mid-run with a beat lit, after a calibration, and after too few taps.
TEST_F(IntroPictures, TheTimingPage) {
    hw.world().audio().SetOutputName("Built-in Audio Analog Stereo");
    ReturningPlayer();
    hw.StepSeconds(2.5);
    ASSERT_TRUE(hw.Click("Canvas/IntroPanel/OptionsButtonHolder/OptionsButton"));
    hw.StepSeconds(0.5);
    ASSERT_TRUE(hw.Click("Canvas/OptionsPopup/Card/CalibrationButton"));
    hw.StepSeconds(0.5);
    const std::string page = "Canvas/OptionsPopup/CalibrationPanelHolder/CalibrationPanel";
    auto& calibration = *hw.world().Find(page)->GetComponent<LatencyCalibration>();
    ExpectColor(Shoot("options_calibration", {250, -180 - 620}), ColorOf(page + "/StartButton"));

    calibration.StartCalibration();
    hw.StepSeconds(LatencyCalibration::ClickSeconds(0) + 0.05);
    // The bar's first beat is the rightmost dot, lit in the listening colour.
    ExpectColor(Shoot("options_calibration_listening", {165, -180 + 80}),
                engine::Color::Rgb(40, 220, 255));
    calibration.StopCalibration();

    std::vector<std::optional<double>> late(LatencyCalibration::kTappedBeats, 0.045);
    intro_test::TapAlong(hw, calibration, late);
    ASSERT_EQ(calibration.delayMs(), 45);
    Shoot("options_calibration_done", {0, 0});

    std::vector<std::optional<double>> few(LatencyCalibration::kTappedBeats);
    few[0] = few[1] = few[2] = 0.045;
    intro_test::TapAlong(hw, calibration, few);
    Shoot("options_calibration_too_few", {0, 0});
}

}  // namespace
