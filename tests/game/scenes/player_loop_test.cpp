// A new player's whole round, with fingers on the screen: the tutorial, a setting changed in the
// options, the menu, a song played to its end by the bot, the end screen back to the menu, and the
// menu back to the intro, which now skips the tutorial and remembers the setting.
#include <gtest/gtest.h>

#include <string>

#include "engine/mp3/mp3_decoder.h"
#include "engine/scene_manager.h"
#include "engine/testing/headless_world.h"
#include "game/play/autoplay.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/profile/save_manager.h"
#include "game/scenes/scenes.h"

namespace {

// The fixture registers the MP3 decoder and the scenes before any scene is loaded, and the one
// test then works through clicks on object paths and stepped time. Press clicks and lets time run,
// while ReachScene waits for a scene change. Everything happens in one world, so each stage starts
// from the state the one before it left in the profile. The last block compares the saved data and
// the bot's counters with what was done on the way.
class PlayerLoop : public ::testing::Test {
  protected:
    engine::testing::HeadlessWorld hw;

    PlayerLoop() {
        engine::RegisterMp3Decoder();
        scenes::RegisterScenes(hw.world().scenes);
    }

    // Zero settle time is for clicks that start a scene change, where ReachScene does the waiting.
    void Press(const std::string& path, double settleSeconds = 0.6) {
        ASSERT_TRUE(hw.Click(path)) << path;
        hw.StepSeconds(settleSeconds);
    }
    // The wait ends as soon as the active scene's name matches. The extra step gives the new scene
    // a frame before its objects are used.
    void ReachScene(const std::string& name, double maxSeconds) {
        ASSERT_TRUE(hw.StepUntil([&] { return engine::SceneManager::GetActiveSceneName() == name; },
                                 maxSeconds))
            << "still in " << engine::SceneManager::GetActiveSceneName();
        hw.Step();
    }
};

TEST_F(PlayerLoop, FromTheIntroThroughASongAndBackToTheIntro) {
    hw.LoadScene("IntroScene");
    hw.Step();
    const std::string tutorial = "Canvas/IntroPanel/Tutorial/";
    Press(tutorial + "NextButton");
    Press(tutorial + "Page1/YesHolder/YesButton");
    Press(tutorial + "NextButton");
    Press(tutorial + "Page2/YesHolder/YesButton");
    Press(tutorial + "NextButton");
    Press(tutorial + "FinishButton", 2.5);

    Press("Canvas/IntroPanel/OptionsButtonHolder/OptionsButton");
    Press("Canvas/OptionsPopup/Card/Neon/Switch");
    Press("Canvas/OptionsPopup/Card/CloseButton");
    ASSERT_FALSE(Player::instance->neon);

    Press("Canvas/IntroPanel/StartButtonHolder/StartButton", 0);
    ReachScene("MenuScene", 1);
    hw.StepSeconds(0.5);
    // Attached while the menu is still up, so the bot is in place when the song's scene loads.
    const auto bot = Autoplay::Attach(hw.world(), AutoplayMode{}, false);
    Press("Canvas/SongList/Viewport/Content/Song1", 0);
    ReachScene("GameScene", 5);
    ASSERT_TRUE(hw.StepUntil([&] { return bot->over; }, 200)) << "the song ends";
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            // Looked up again on each try, so the wait goes on while the popup is absent or
            // hidden.
            const engine::GameObject* popup = hw.world().Find("Canvas/EndGamePopup");
            return popup && popup->activeInHierarchy();
        },
        5));
    hw.StepSeconds(4);  // the end screen's pieces come in

    Press("Canvas/EndGamePopup/ButtomBG/MenuButton", 0);
    ReachScene("MenuScene", 3);
    hw.StepSeconds(0.5);
    Press("Canvas/Header/BackButton", 0);
    ReachScene("IntroScene", 3);
    hw.Step();
    EXPECT_FALSE(hw.world().Find("Canvas/IntroPanel/Tutorial")->activeSelf())
        << "the tutorial is done";
    hw.StepSeconds(2.5);
    EXPECT_TRUE(hw.Click("Canvas/IntroPanel/StartButtonHolder/StartButton"))
        << "the entrance brought the buttons";

    // Read back from storage instead of the live Player, so these values show what was really
    // written.
    const PlayerData saved = SaveManager::LoadPlayerData().value();
    EXPECT_FALSE(saved.firstTime);
    EXPECT_FALSE(saved.neon);
    EXPECT_EQ(saved.lastSelectedLevel, 1);
    EXPECT_EQ(saved.started, 1);
    EXPECT_EQ(saved.ended, 1);
    EXPECT_GT(bot->taps, 0);
    EXPECT_EQ(bot->skipped, 0);
    EXPECT_GT(ProgressManager::instance->GetStars(1), 0);
}

}  // namespace
