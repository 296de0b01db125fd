// The game scene as the game builds it, playing a short song of a catalogue made for the test.
#include <gtest/gtest.h>

#include "engine/scene_manager.h"
#include "engine/sprite_renderer.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/play/autoplay.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/song_files.h"

namespace {

using engine::GameObject;

class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string data = hw.tempDir() + "/assets";
        engine::Paths::SetDataPath(data);
        WriteOneSongCatalogue(data, "short", 4, 2);
        Level level;
        level.slug = "short";
        const std::vector<std::pair<int, double>> entries = {
            {60, 0.2}, {65, 1.0}, {67, 1.5}, {69, 2.0}, {71, 2.5}, {70, 2.7}, {69, 3.0}};
        for (auto [number, time] : entries) {
            level.noteNumbers.push_back(number);
            level.timeStamps.push_back(time);
            level.lengths.push_back(0);
        }
        WriteSong(data, level, 4.0);

        hw.world().CreateObject("Player").AddComponent<Player>();
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw.world().scenes);
        hw.LoadScene("GameScene");
        hw.Step();
    }

    GameObject* Find(const std::string& path) { return hw.world().Find(path); }
    // A path that finds nothing counts as not shown, just like an object that is there but
    // inactive.
    bool Shown(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Lists direct children only, in order; the nested arrows of the hold note are therefore
    // checked one level at a time.
    static std::vector<std::string> ChildNames(const GameObject& o) {
        std::vector<std::string> names;
        for (auto& c : o.children()) names.push_back(c->name);
        return names;
    }

    engine::testing::HeadlessWorld hw;
};

TEST_F(GameSceneTest, FourLanesShareTheCanvasAndCarryTheTemplatesInTheirChildOrder) {
    const float x[4] = {-405, -135, 135, 405};
    for (int i = 0; i < 4; ++i) {
        auto* lane = Find("Canvas/Lanes/Lane" + std::to_string(i))->GetComponent<Lane>();
        ASSERT_NE(lane, nullptr);
        EXPECT_FLOAT_EQ(lane->transform().localPosition.x, x[i]);
        // As tall as the tallest phone shows the canvas: a shorter screen shows less of them.
        EXPECT_EQ(lane->transform().size, engine::Vec2(270, 2520)) << i;
        EXPECT_EQ(lane->noteRestrictionNumber, 65 + 2 * i);
        EXPECT_EQ(ChildNames(*lane->notePrefab),
                  (std::vector<std::string>{"Glow", "Ghost", "Star"}));
        const GameObject& hold = *lane->longNotePrefab;
        EXPECT_EQ(ChildNames(hold),
                  (std::vector<std::string>{"Tile", "Arrow", "Ghost", "Glow", "Star"}));
        EXPECT_EQ(hold.GetChild(1)->GetChild(0)->name, "Arrow2");
        EXPECT_EQ(hold.GetChild(1)->GetChild(0)->GetChild(0)->name, "Arrow3");
        EXPECT_TRUE(lane->coinPrefab);
    }
    EXPECT_EQ(SongManager::Instance->count, 5);
    EXPECT_EQ(SongManager::Instance->counterTimeStamps, std::vector<double>{0.2});
}

TEST_F(GameSceneTest, TheStartButtonStartsThePauseButtonPausesAndResumeGoesOn) {
    ASSERT_TRUE(Shown("Canvas/StartGamePanel"));
    EXPECT_TRUE(SongManager::GameIsPaused);
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            return hw.Click("Canvas/StartGamePanel/StartHolder/StartButton") &&
                   !SongManager::GameIsPaused;
        },
        5));
    EXPECT_FALSE(SongManager::GameIsPaused);
    EXPECT_FALSE(Shown("Canvas/StartGamePanel"));
    hw.StepSeconds(0.3);
    EXPECT_TRUE(Shown("Canvas/Countdown/Counter0")) << "the countdown marker at 0.2 s";
    ASSERT_TRUE(hw.Click("Canvas/PauseButton"));
    EXPECT_TRUE(SongManager::GameIsPaused);
    EXPECT_TRUE(Shown("Canvas/PauseGamePanel"));
    const double at = SongManager::GetAudioSourceTime();
    hw.StepSeconds(1);
    EXPECT_DOUBLE_EQ(SongManager::GetAudioSourceTime(), at);
    ASSERT_TRUE(hw.Click("Canvas/PauseGamePanel/ResumeButton"));
    EXPECT_FALSE(SongManager::GameIsPaused);
    hw.Step();
    EXPECT_GT(SongManager::GetAudioSourceTime(), at);
}

// The line the player sees is where notes arrive: a note crosses the drawn hit line, and the
// lane's mark on it, at its chart time. Its height at that moment is read between the two frames
// around it, since a note moves by the song clock in a straight line.
TEST_F(GameSceneTest, ANoteAtItsChartTimeSitsOnTheDrawnHitLine) {
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            return hw.Click("Canvas/StartGamePanel/StartHolder/StartButton") &&
                   !SongManager::GameIsPaused;
        },
        5));
    GameObject& lane = *Find("Canvas/Lanes/Lane0");
    constexpr double kChartTime = 1.0;  // the lane's only note
    double before = 0, beforeY = 0;
    while (SongManager::GetAudioSourceTime() < kChartTime) {
        auto notes = lane.GetComponentsInChildren<InputControl>();
        ASSERT_EQ(notes.size(), 1u) << "at " << SongManager::GetAudioSourceTime();
        before = SongManager::GetAudioSourceTime();
        beforeY = notes[0]->transform().position().y;
        hw.Step();
    }
    auto notes = lane.GetComponentsInChildren<InputControl>();
    ASSERT_EQ(notes.size(), 1u);
    const double after = SongManager::GetAudioSourceTime();
    const double afterY = notes[0]->transform().position().y;
    const double atChartTime =
        beforeY + (afterY - beforeY) * (kChartTime - before) / (after - before);
    const float tolerance = 0.5f / 192;  // half a canvas unit, in world units
    EXPECT_NEAR(atChartTime, Find("Canvas/HitLine")->transform.position().y, tolerance);
    EXPECT_NEAR(atChartTime, Find("Canvas/Lanes/Lane0/Target")->transform.position().y, tolerance);
}

// A hold's bar is as long as the hold lasts at the fall speed: its end reaches the hit line
// within a tenth of a second of the hold's end, so it never covers the lane's next notes.
TEST_F(GameSceneTest, AHoldBarIsAsLongAsTheHoldAtTheFallSpeed) {
    const double holds[] = {0.3, 1.26, 3.0};  // seconds, one per lane
    Level level;
    level.slug = "short";
    for (int lane = 0; lane < 3; ++lane) {
        level.noteNumbers.push_back(65 + 2 * lane);
        level.timeStamps.push_back(1.5);
        level.lengths.push_back(-10 * holds[lane]);  // a hold's length value
    }
    WriteSong(engine::Paths::dataPath(), level, 6.0);
    engine::SceneManager::LoadScene("GameScene");
    hw.Step(2);
    ASSERT_TRUE(hw.StepUntil(
        [&] {
            return hw.Click("Canvas/StartGamePanel/StartHolder/StartButton") &&
                   !SongManager::GameIsPaused;
        },
        5));
    hw.StepSeconds(0.6);  // every hold is falling
    auto holdOf = [&](int lane) {
        auto notes = Find("Canvas/Lanes/Lane" + std::to_string(lane))
                         ->GetComponentsInChildren<LongInputControl>();
        return notes.size() == 1 ? notes[0] : nullptr;
    };
    float y0[3];
    for (int lane = 0; lane < 3; ++lane) {
        ASSERT_NE(holdOf(lane), nullptr) << lane;
        y0[lane] = holdOf(lane)->transform().position().y;
    }
    const double t0 = SongManager::GetAudioSourceTime();
    hw.Step(6);
    const double seconds = SongManager::GetAudioSourceTime() - t0;
    for (int lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(testing::Message() << "a hold of " << holds[lane] << " s");
        LongInputControl& hold = *holdOf(lane);
        const float speed = (y0[lane] - hold.transform().position().y) / seconds;  // world units/s
        ASSERT_GT(speed, 0);
        const auto* bar = hold.GetComponent<engine::SpriteRenderer>();
        const float barLength = std::fabs(bar->LocalSize().y * hold.transform().lossyScale().y);
        EXPECT_NEAR(barLength / speed, holds[lane], 0.1);
    }
}

TEST_F(GameSceneTest, TheBotPlaysTheSongToTheEndOfSongPopup) {
    auto stats = Autoplay::Attach(hw.world(), {}, true);
    // Waits for the quit request rather than for a song time, so the end of the song and its popup
    // have been handled before the checks.
    ASSERT_TRUE(hw.StepUntil([&] { return hw.world().quitRequested; }, 10));
    EXPECT_TRUE(SongManager::Instance->ended);
    EXPECT_TRUE(Shown("Canvas/EndGamePopup"));
    EXPECT_FALSE(Shown("Canvas/PauseButton"));
    EXPECT_EQ(ScoreManager::Instance->totalHits, 5);
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    EXPECT_EQ(Player::instance->started, 1);
    EXPECT_EQ(Player::instance->ended, 1);
    // Five notes, five hits and five points: the score here is one point a note, and started and
    // ended each count this single play.
    EXPECT_EQ(Player::instance->score, 5);
    EXPECT_EQ(stats->taps, 5);
}

}  // namespace

// A save naming a song the catalogue does not have (a longer catalogue's, or an edited file) sends
// the player back to the menu instead of leaving an empty stage.
TEST_F(GameSceneTest, ASongNotInTheCatalogueGoesBackToTheMenu) {
    // SetUp has already loaded the scene with a valid song, so the bad number takes effect only
    // through the second load below. The few frames after it leave time for the menu to replace
    // the scene.
    Player::instance->lastSelectedLevel = 99;
    engine::SceneManager::LoadScene("GameScene");
    hw.Step(3);
    EXPECT_TRUE(hw.log().ContainsError("Song 99 is not in the catalogue"));
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MenuScene");
}
