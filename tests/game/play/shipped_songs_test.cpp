// Every song shipped with the game, played through by the bot in the game scene.
#include <gtest/gtest.h>

#include "engine/mp3/mp3_decoder.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/catalogue/levels_database.h"
#include "game/play/autoplay.h"
#include "game/play/play_report.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/scoring/score_manager.h"

namespace {

// Plain values copied out of the song's objects, because the world they live in is destroyed when
// Play returns.
struct Outcome {
    bool ended = false, lost = false;
    int count = 0, hits = 0, misses = 0;
    double inacurateScore = 0;
    bool losePopupShown = false;
};

// Plays one level in a world of its own. The level number reaches the scene only through the
// Player's lastSelectedLevel, so the Player is set up before GameScene loads, and the bot is
// attached once the scene is there.
Outcome Play(int levelId, AutoplayMode mode) {
    engine::testing::HeadlessWorld hw;
    engine::RegisterMp3Decoder();
    hw.world().CreateObject("Player").AddComponent<Player>()->lastSelectedLevel = levelId;
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    scenes::RegisterScenes(hw.world().scenes);
    hw.LoadScene("GameScene");
    Autoplay::Attach(hw.world(), mode, true);
    // Reaching the limit of 600 does not fail here; an unfinished song is left to the caller's
    // checks on the outcome.
    hw.StepUntil([&] { return hw.world().quitRequested; }, 600);
    Outcome o;
    o.ended = SongManager::Instance->ended;
    o.lost = SongLost();
    o.count = SongManager::Instance->count;
    o.hits = ScoreManager::Instance->totalHits;
    o.misses = ScoreManager::totalMiss;
    o.inacurateScore = ScoreManager::Instance->inacurateScore;
    // The pause flag alone would not do, since a song that ends normally also leaves the game
    // paused.
    o.losePopupShown = SongManager::GameIsPaused && o.lost;
    return o;
}

LevelsDatabase Catalogue() {
    engine::testing::HeadlessWorld hw;
    LevelsDatabase db;
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // After a failed load the callers loop over whatever db holds.
    EXPECT_TRUE(LevelsDatabase::LoadShipped(db, &error)) << error;
    return db;
}

TEST(ShippedSongs, TheBotHitsEveryNoteOnItsTime) {
    const LevelsDatabase db = Catalogue();
    for (int id = 0; id < db.levelsCount(); ++id) {
        const Menu::Game game = db.GetLevel(id);
        if (game.online) continue;
        SCOPED_TRACE(game.slug);
        const Outcome o = Play(id, {});
        EXPECT_TRUE(o.ended);
        EXPECT_FALSE(o.lost);
        EXPECT_EQ(o.misses, 0);
        EXPECT_EQ(o.hits, o.count) << "tap and hold notes alike";
        EXPECT_LT(o.inacurateScore, 0.001) << "the bot's fingers come down at each note's time";
    }
}

TEST(ShippedSongs, LeavingEveryFourthNoteLosesEverySongButTraining) {
    const LevelsDatabase db = Catalogue();
    for (int id = 0; id < db.levelsCount(); ++id) {
        const Menu::Game game = db.GetLevel(id);
        if (game.online) continue;
        SCOPED_TRACE(game.slug);
        const Outcome o = Play(id, {4, 0});
        // With every fourth note left alone, 40 notes give ten misses. A shorter song outside
        // training is still played, but its outcome is not checked.
        if (game.difficulty == Menu::LevelDifficulty::Training) {
            EXPECT_FALSE(o.lost);
            EXPECT_TRUE(o.ended);
        } else if (o.count >= 40) {
            EXPECT_TRUE(o.lost);
            EXPECT_TRUE(o.losePopupShown);
            EXPECT_FALSE(o.ended);
        }
    }
}

}  // namespace
