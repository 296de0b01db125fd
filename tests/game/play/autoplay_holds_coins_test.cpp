// The bot plays chords as a player does, every finger of a chord coming down in the same frame,
// hold notes alongside tap notes, and takes every coin with a lone finger between them.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "game/play/autoplay.h"
#include "game/play/coin.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

TEST(AutoplayChords, HoldsInChordsAreStruckWithTheirTapsAndEveryCoinIsCollected) {
    // Lanes 0-3 take notes 65/67/69/71 and coins 64/66/68/70: a tap and a hold together, two
    // holds together, lone holds a few frames from other notes, and coins among them.
    PlayRig rig({{65, 1.0},
                 {67, 1.0, -10},
                 {64, 1.0},
                 {69, 1.05, -1},
                 {66, 1.1},
                 {71, 1.1},
                 {65, 1.2, -0.5},
                 {68, 1.2},
                 {67, 1.3, -0.5},
                 {69, 1.3, -2},
                 {70, 1.35},
                 {71, 1.45, -20},
                 {64, 1.5},
                 {65, 1.6},
                 {67, 1.62}},
                5);
    engine::World& w = rig.hw().world();
    engine::GameObject& coin = w.CreateTemplate("Coin");
    coin.AddComponent<engine::SpriteRenderer>()->enabled = false;
    auto* area = coin.AddComponent<engine::BoxCollider2D>();
    area->size = {0.5f, 0.5f};
    area->enabled = false;
    coin.AddComponent<Coin>();
    for (int i = 0; i < 4; ++i) rig.lane(i).coinPrefab = &coin;

    const auto stats = Autoplay::Attach(w, AutoplayMode{}, false);
    std::map<int32_t, int> presses;  // hold note id -> presses reported
    ASSERT_TRUE(rig.hw().StepUntil(
        [&] {
            for (int i = 0; i < 4; ++i)
                for (LongInputControl* hold :
                     rig.lane(i).gameObject().GetComponentsInChildren<LongInputControl>())
                    presses[hold->index] = hold->pressesReported;
            return rig.song().ended;
        },
        10));
    EXPECT_EQ(rig.song().count, 10);
    EXPECT_EQ(rig.score().totalHits, 10) << "every tap and hold note";
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    EXPECT_EQ(stats->holds, 6);
    for (double error : rig.score().inaccuracy)
        EXPECT_LT(error, 1.0 / 60) << "each note struck in the frame its time is reached";
    // Only a lone finger reports a hold note's press; in a chord it counts the note all the same.
    EXPECT_EQ(presses, (std::map<int32_t, int>{{1, 0}, {3, 1}, {6, 1}, {8, 0}, {9, 0}, {11, 1}}));
    EXPECT_EQ(rig.score().coinsCollected, 5);
    EXPECT_EQ(stats->coins, 5);
}

}  // namespace
