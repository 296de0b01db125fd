// The bot takes every coin and presses every hold note, each with a finger of its own, while it
// still taps chords and close notes around them.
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

TEST(AutoplayLoneTargets, EveryCoinIsCollectedAndEveryHoldNotePressed) {
    // Lanes 0-3 take notes 65/67/69/71 and coins 64/66/68/70. Coins and holds sit among a chord
    // and notes a few frames apart, so the bot has to find quiet frames for them.
    PlayRig rig({{65, 1.0},
                 {67, 1.0},
                 {64, 1.0},
                 {69, 1.05, -10},
                 {66, 1.1},
                 {71, 1.1},
                 {65, 1.2},
                 {68, 1.2},
                 {67, 1.3, -0.5},
                 {70, 1.35},
                 {69, 1.4},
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
    EXPECT_EQ(rig.score().coinsCollected, 5);
    EXPECT_EQ(stats->coins, 5);
    EXPECT_EQ(presses, (std::map<int32_t, int>{{3, 1}, {8, 1}, {11, 1}}));
    EXPECT_EQ(stats->holds, 3);
    EXPECT_EQ(rig.score().totalHits, rig.song().count) << "every tap and hold note";
    EXPECT_EQ(rig.song().count, 10);
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    EXPECT_LT(rig.score().inacurateScore, 2.0 / 60)
        << "holds pressed in a quiet frame soon after their time";
}

}  // namespace
