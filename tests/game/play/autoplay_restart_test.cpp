// The bot in the real game scene, across the pause panel's restart: the song played again from
// its start is played whole, every note of it hit.
#include <gtest/gtest.h>

#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/song_files.h"

namespace {

// Plays one seven-note song in the real scene, stops after four hits, restarts from the pause
// panel and lets the second run finish. The score has to describe the second run alone, while the
// bot's own tally spans both.
TEST(AutoplayRestart, TheSongRestartedFromThePausePanelIsPlayedWhole) {
    engine::testing::HeadlessWorld hw;
    const std::string data = hw.tempDir() + "/assets";
    engine::Paths::SetDataPath(data);
    WriteOneSongCatalogue(data, "short", 5, 2);
    Level level;
    level.slug = "short";
    const std::vector<double> times = {1.0, 1.4, 1.8, 2.2, 2.6, 3.0, 3.4};
    for (size_t k = 0; k < times.size(); ++k) {
        // The numbers go round 65, 67, 69, 71, one for each lane, so k = 4 is back at 65.
        level.noteNumbers.push_back(65 + 2 * static_cast<int>(k % 4));
        level.timeStamps.push_back(times[k]);
        level.lengths.push_back(0);
    }
    WriteSong(data, level, 5.0);
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    // The scenes have to be registered before LoadScene can find GameScene by name.
    scenes::RegisterScenes(hw.world().scenes);
    hw.LoadScene("GameScene");
    auto stats = Autoplay::Attach(hw.world(), {}, true);

    // Four notes in, the pause panel's restart.
    ASSERT_TRUE(hw.StepUntil([&] { return stats->taps == 4; }, 10));
    // The restart button sits on the pause panel, so the song is paused first.
    ASSERT_TRUE(hw.Click("Canvas/PauseButton"));
    hw.StepSeconds(0.5);
    ASSERT_TRUE(SongManager::GameIsPaused);
    ASSERT_TRUE(hw.Click("Canvas/PauseGamePanel/RestartButton"));
    ASSERT_TRUE(hw.StepUntil([&] { return hw.world().quitRequested; }, 20));
    ASSERT_NE(SongManager::Instance, nullptr);
    EXPECT_TRUE(SongManager::Instance->ended);
    // Seven hits, not eleven: the four from before the restart no longer count.
    EXPECT_EQ(ScoreManager::Instance->totalHits, static_cast<int>(times.size()));
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    // The bot's stats live through the restart: 4 taps before it and 7 after make 11.
    EXPECT_EQ(stats->taps, 4 + static_cast<int>(times.size()));
}

}  // namespace
