/*
 * Feeds signed timing errors to ScoreManager through its static calls and checks the means it
 * keeps and copies to the player's profile. Negative errors are early, and zero counts with the
 * late ones.
 */
#include <gtest/gtest.h>

#include "game_rig.h"

namespace {

TEST(Timing, MeansOfAbsoluteEarlyAndLateErrorsReachTheProfile) {
    GameRig rig;
    rig.LoadGameScene();
    for (double error : {-0.1, 0.05, 0.0, -0.03}) {
        ScoreManager::Hit(0);
        ScoreManager::Inacurate(error);
    }
    ScoreManager& s = rig.score();
    EXPECT_DOUBLE_EQ(s.inacurateScore, (0.1 + 0.05 + 0.0 + 0.03) / 4);
    EXPECT_DOUBLE_EQ(s.backwardAve, (-0.1 - 0.03) / 2);
    EXPECT_EQ(s.backwardCount, 2);
    // The late mean is over two hits, 0.05 and 0.0, giving 0.025.
    EXPECT_DOUBLE_EQ(s.forwardAve, 0.05 / 2) << "a hit on time counts as late";
    EXPECT_EQ(s.inaccuracy, (std::vector<double>{0.1, 0.05, 0.0, 0.03}));
    EXPECT_DOUBLE_EQ(rig.player().backwardAve, s.backwardAve);
    EXPECT_EQ(rig.player().backwardCount, 2);
    EXPECT_DOUBLE_EQ(rig.player().forwardAve, s.forwardAve);
}

TEST(Timing, WithNoEarlyHitTheEarlyMeanIsZero) {
    GameRig rig;
    rig.LoadGameScene();
    // A stale value makes the test notice if the profile is left alone instead of being set to
    // zero.
    rig.player().backwardAve = -0.2;  // the last song's
    ScoreManager::Hit(0);
    ScoreManager::Inacurate(0.04);
    EXPECT_EQ(rig.score().backwardAve, 0);
    EXPECT_EQ(rig.player().backwardAve, 0);
    EXPECT_EQ(rig.player().backwardCount, 0);
    EXPECT_DOUBLE_EQ(rig.score().inacurateScore, 0.04);
}

TEST(Timing, WithoutAScoreKeeperReportsChangeNothing) {
    engine::testing::HeadlessWorld hw;
    // The combo is static and needs no keeper; starting from 3, either a reset or an increment
    // would show.
    ScoreManager::comboScore = 3;
    ScoreManager::Hit(0);
    ScoreManager::Miss();
    ScoreManager::Inacurate(0.1);
    ScoreManager::CoinHit();
    ScoreManager::SaveGame();
    EXPECT_EQ(ScoreManager::comboScore, 3);
}

}  // namespace
