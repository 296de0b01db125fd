/*
 * Checks what the end of a song leaves behind: the star rating and flags in the progress file, and
 * the player's eight-slot combo and accuracy histories. Most cases load the game scene, start the
 * song, feed hits straight to the score and let the song run out, because the end-of-song popup is
 * what writes the results. One case calls the save directly without starting a song. Expected
 * values are then read from the store, the player or the JSON file itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "engine/storage/atomic_file.h"
#include "game/scoring/tween_end_game.h"
#include "game_rig.h"

namespace {

// Plays the rig's song to its end, which opens the end-of-song popup and so writes the results.
void PlayToTheEnd(GameRig& rig) {
    // A failed assertion here returns from this helper only; the calling test carries on with its
    // own checks.
    ASSERT_TRUE(rig.hw.StepUntil([&] { return rig.song().ended; }, 10));
    rig.hw.Step();  // the popup starts
}

TEST(Results, StarsByRawHitCountReachTheProgressFile) {
    struct Row {
        int hits, stars;
    };
    // Each threshold is bracketed from both sides: 32 and 33 for the first star, 59 and 60 for the
    // second, 89 and 90 for the third.
    const Row rows[] = {{0, 0}, {32, 0}, {33, 1}, {59, 1}, {60, 2}, {89, 2}, {90, 3}, {150, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.hits << " hits");
        GameRig rig({.notes = 10, .seconds = 1});  // the song's note count plays no part
        rig.LoadGameScene();
        rig.StartSong();
        rig.Hits(r.hits);
        EXPECT_EQ(rig.score().starsNumber, r.stars);
        PlayToTheEnd(rig);
        ASSERT_TRUE(rig.store().Has(0));
        EXPECT_EQ(rig.store().GetStars(0), r.stars);
        EXPECT_EQ(rig.store().GetDownloaded(0), 1) << "an entry made by a result";
        auto file = engine::ReadFile(rig.hw.dataDir() + "/ProgressData.json");
        ASSERT_TRUE(file);
        // The file is compared as exact text, so key order, spacing and the one-element array for
        // each field are all part of the expectation.
        EXPECT_EQ(*file, "{\"id\":[0],\"stars\":[" + std::to_string(r.stars) +
                             "],\"favorite\":[false],\"gemPurchased\":[false],"
                             "\"coinPurchased\":[false],\"downloaded\":[1]}");
    }
}

TEST(Results, StoredStarsNeverGoDownAndTheEntryKeepsItsFlags) {
    struct Row {
        int stored, hits, after;
    };
    // 33 hits earn 1 star and leave the stored 3 alone, 60 hits earn 2 and raise the stored 1, and
    // 10 hits earn none and leave the stored 2.
    for (const Row& r : {Row{3, 33, 3}, Row{1, 60, 2}, Row{2, 10, 2}}) {
        SCOPED_TRACE(testing::Message() << r.stored << " stored, " << r.hits << " hits");
        GameRig rig({.seconds = 1});
        // The rig has to exist first, as it supplies the data directory, and the file has to be
        // written before the scene loads the old values. The temporary stream closes at the end of
        // this statement, so the text is on disk by then.
        std::ofstream(rig.hw.dataDir() + "/ProgressData.json")
            << "{\"id\":[0],\"stars\":[" << r.stored
            << "],\"favorite\":[true],\"gemPurchased\":[true],\"coinPurchased\":[false],"
               "\"downloaded\":[2]}";
        rig.LoadGameScene();
        EXPECT_EQ(rig.score().oldStars, r.stored);
        EXPECT_TRUE(rig.score().favorite);
        EXPECT_TRUE(rig.score().oldGemPurch);
        rig.StartSong();
        rig.Hits(r.hits);
        PlayToTheEnd(rig);
        // A single id shows that the result updated the stored entry instead of appending a second
        // one for the same song.
        EXPECT_EQ(rig.store()._progress.id.size(), 1u);
        EXPECT_EQ(rig.store().GetStars(0), r.after);
        EXPECT_TRUE(rig.store().IsFavorite(0));
        EXPECT_EQ(rig.store().GetDownloaded(0), 2);
    }
}

// Nine songs in a row, each replayed from the end screen; song g reaches a best combo of g.
//  game      1..7            8                     9
//  slots     g -> slot g-1   shift, 8 -> slot 7    shift, 9 -> slot 7
TEST(Results, HistoriesFillSevenSlotsThenShiftFromTheEighthGame) {
    GameRig rig({.seconds = 0.5});
    rig.LoadGameScene();
    std::array<std::array<int32_t, 8>, 10> combos{};
    for (int g = 1; g <= 9; ++g) {
        rig.StartSong();
        rig.Hits(g);
        ScoreManager::Inacurate(g / 1000.0);  // after g hits of error 0: mean g / 1000 / (g + 1)
        PlayToTheEnd(rig);
        combos[g] = rig.player().scoreGame;
        // The counter follows the game number up to 8 and then stays there, which is why game 9
        // shifts again.
        EXPECT_EQ(rig.score().gameNum, std::min(g, 8));
        rig.Find("Canvas/EndGamePopup").GetComponent<TweenEndGame>()->RestartButton();
        rig.hw.Step(2);
    }
    EXPECT_EQ(combos[1], (std::array<int32_t, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(combos[7], (std::array<int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(combos[8], (std::array<int32_t, 8>{2, 3, 4, 5, 6, 7, 0, 8}))
        << "the first shift pulls the unwritten slot 7 into slot 6";
    EXPECT_EQ(combos[9], (std::array<int32_t, 8>{3, 4, 5, 6, 7, 0, 8, 9}));
    const auto& accuracy = rig.player().accuracyGame;
    EXPECT_DOUBLE_EQ(accuracy[7], 9 / 1000.0 / 10);
    EXPECT_DOUBLE_EQ(accuracy[0], 3 / 1000.0 / 4);
    // The empty slot travels with the shifts: game 8 moves it from slot 7 to 6, game 9 from 6 to
    // 5.
    EXPECT_EQ(accuracy[5], 0);
}

TEST(Results, AHistoryCounterOutsideOneToEightWritesNothing) {
    GameRig rig;
    rig.LoadGameScene();  // never started: the counters are still 0
    rig.Hits(5);
    ScoreManager::SaveGame();
    EXPECT_TRUE(rig.hw.log().Contains("Incorrect intelligence level."));
    EXPECT_EQ(rig.player().scoreGame, (std::array<int32_t, 8>{}));
    // Five hits are short of the 33 for a star, so the value is 0; the check for the entry itself
    // is what shows that a write took place.
    EXPECT_EQ(rig.store().GetStars(0), 0) << "the stars are written all the same";
    EXPECT_TRUE(rig.store().Has(0));
}

}  // namespace
