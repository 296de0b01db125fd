#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas.h"
#include "game_rig.h"

namespace {

using engine::Vec3;

constexpr const char* kPanel = "Canvas/PauseGamePanel";

std::string At(const char* child) { return std::string(kPanel) + "/" + child; }

struct PausedSong {
    GameRig rig{{.seconds = 20, .scenePanels = true}};

    PausedSong() {
        rig.hw.world().scenes.Register("MenuScene", [](engine::World&) {});
        rig.LoadGameScene();
        rig.StartSong();
        rig.hw.StepSeconds(1);
        rig.song().OnPauseGameButton();  // the pause button's binding
    }
};

//  seconds after the pause   0        0.2      0.3          0.4        0.5          0.7
//  resume                    grows and rises, click       lands
//  restart                            grows and rises     click      lands
//  menu                                                   grows and rises, click    lands
TEST(PausePanel, TheButtonsComeInOneAfterAnotherEachWithItsClick) {
    PausedSong paused;
    GameRig& rig = paused.rig;
    ASSERT_TRUE(rig.Active(kPanel));
    std::map<std::string, double> clickedAt;
    const double shownAt = rig.hw.world().time.time;
    for (int frame = 0; frame < 50; ++frame) {
        for (const char* button : {"ResumeButton", "RestartButton", "MenuButton"})
            if (!clickedAt.count(button) &&
                rig.Find(At(button)).GetComponent<engine::AudioSource>()->isPlaying())
                clickedAt[button] = rig.hw.world().time.time - shownAt;
        rig.hw.Step();
    }
    const double frame = engine::testing::HeadlessWorld::kFrame;
    EXPECT_NEAR(clickedAt["ResumeButton"], 0, frame);
    EXPECT_NEAR(clickedAt["RestartButton"], 0.3, 1.5 * frame);
    EXPECT_NEAR(clickedAt["MenuButton"], 0.5, 1.5 * frame);

    EXPECT_EQ(rig.Find(At("ResumeButton")).transform.localPosition, Vec3(0, 200, 0));
    EXPECT_EQ(rig.Find(At("RestartButton")).transform.localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(rig.Find(At("MenuButton")).transform.localPosition, Vec3(0, -200, 0));
    EXPECT_EQ(rig.Find(At("MenuButton")).transform.localScale, Vec3::one());
    EXPECT_FLOAT_EQ(rig.Find(At("Background")).GetComponent<engine::CanvasGroup>()->alpha, 1);
}

// The song time stands still behind the panel and runs on from its resume button; a second
// pause shows the panel at once, everything in place.
TEST(PausePanel, ResumeButtonRunsTheSongOnAndASecondPauseNeedsNoEntrance) {
    PausedSong paused;
    GameRig& rig = paused.rig;
    const double pausedAt = SongManager::GetAudioSourceTime();
    rig.hw.StepSeconds(1);
    EXPECT_EQ(SongManager::GetAudioSourceTime(), pausedAt);

    ASSERT_TRUE(rig.hw.Click(At("ResumeButton")));
    EXPECT_FALSE(rig.Active(kPanel));
    EXPECT_FALSE(SongManager::GameIsPaused);
    rig.hw.StepSeconds(0.5);
    EXPECT_GT(SongManager::GetAudioSourceTime(), pausedAt + 0.4);

    rig.song().OnPauseGameButton();
    rig.hw.Step();
    EXPECT_TRUE(rig.Active(kPanel));
    EXPECT_EQ(rig.Find(At("MenuButton")).transform.localPosition, Vec3(0, -200, 0));
    EXPECT_EQ(rig.Find(At("MenuButton")).transform.localScale, Vec3::one());
    EXPECT_FLOAT_EQ(rig.Find(At("Background")).GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(rig.hw.Click(At("ResumeButton")));
    EXPECT_FALSE(SongManager::GameIsPaused);
}

// The panel's card grows from nothing at every pause, the first and a later one alike, and stands
// at its full size once it has popped; the song stays paused meanwhile.
TEST(PausePanel, TheCardPopsFromNothingAtEveryPause) {
    PausedSong paused;
    GameRig& rig = paused.rig;
    const std::string card = At("Card");
    for (int pause = 0; pause < 2; ++pause) {
        SCOPED_TRACE(pause);
        rig.hw.Step();
        const float early = rig.Find(card).transform.localScale.x;
        EXPECT_GT(early, 0) << "it grows from the first frame";
        EXPECT_LT(early, 0.5f);
        rig.hw.StepSeconds(0.4);
        EXPECT_EQ(rig.Find(card).transform.localScale, Vec3::one());
        EXPECT_TRUE(SongManager::GameIsPaused);
        ASSERT_TRUE(rig.hw.Click(At("ResumeButton")));
        rig.hw.StepSeconds(0.5);
        rig.song().OnPauseGameButton();
    }
}

// Leaving a song that is not lost costs nothing.
TEST(PausePanel, RestartAndMenuButtonsLeaveTheSongForNoLife) {
    const struct {
        const char* button;
        const char* scene;
    } rows[] = {{"RestartButton", "GameScene"}, {"MenuButton", "MenuScene"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        PausedSong paused;
        GameRig& rig = paused.rig;
        rig.hw.StepSeconds(0.8);
        const int lives = rig.player().metal;
        const int adIndex = rig.player().showAdIndex;
        ASSERT_TRUE(rig.hw.Click(At(r.button)));
        rig.hw.Step();
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), r.scene);
        EXPECT_EQ(rig.player().metal, lives);
        EXPECT_EQ(rig.player().showAdIndex, adIndex);
        if (std::string(r.scene) == "GameScene") {
            EXPECT_FALSE(rig.Active(kPanel));  // a fresh play
        }
    }
}

}  // namespace
