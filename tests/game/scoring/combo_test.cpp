/*
 * Each test builds its own GameRig, loads the game scene and feeds hits, misses or coins to the
 * score code. It then reads the combo messages, the sliding combo box, the pulsing counters or the
 * vibration log. Timed effects are checked by stepping the world to chosen moments, so the lengths
 * of the tweens are part of what is tested. Profile settings are changed before LoadGameScene, and
 * EnsureProfile has to come before that so there is a player to change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game_rig.h"

namespace {

using engine::Vec3;

// The combo combos at which a message came up, over `hits` hits in a row. The test hides the
// message after each one so that the next call shows again.
std::vector<int> MilestonesOver(GameRig& rig, int hits) {
    std::vector<int> at;
    for (int i = 0; i < hits; ++i) {
        rig.Hits(1);
        if (rig.Active("Canvas/Message")) {
            // Read after the hit has counted, so a message on the eighth hit is noted as 8.
            at.push_back(ScoreManager::comboScore);
            rig.Find("Canvas/Message").SetActive(false);
        }
    }
    return at;
}

TEST(Combo, MilestonesEveryEighthHitBelowATenthOfTheNotesTimesEight) {
    struct Row {
        int notes;
        std::vector<int> expected;
    };
    // The tenth is a whole-number division. 100 notes give 10 * 8 = 80, which is itself excluded,
    // so 72 is the last. 19 notes give 1 * 8 = 8 and no message at all, and 20 give 16, which
    // leaves only 8.
    const Row rows[] = {
        {100, {8, 16, 24, 32, 40, 48, 56, 64, 72}},
        {19, {}},
        {20, {8}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.notes << " notes");
        GameRig rig({.notes = r.notes});
        rig.LoadGameScene();
        ASSERT_EQ(rig.song().count, r.notes);
        // All rows get 100 hits whatever their note count, so it is the limit that ends the
        // messages and not a lack of hits.
        EXPECT_EQ(MilestonesOver(rig, 100), r.expected);
    }
}

// A sad song's messages come from entries 5 to 9, by the song's third and then by the warning
// level; a happy song's from 0 to 4.
TEST(Combo, MessageEntryFollowsThePhaseAndTheMood) {
    struct Row {
        Menu::Mood mood;
        int first;  // entry of the first third
    };
    for (const Row& r : {Row{Menu::Mood::Sad, 5}, Row{Menu::Mood::Happy, 0}}) {
        SCOPED_TRACE(static_cast<int>(r.mood));
        // Six seconds make thirds of 2 s, so the two steps of 2.1 s below land at 2.1 s and 4.2 s,
        // just inside the second and the last third.
        GameRig rig({.mood = r.mood, .notes = 100, .seconds = 6});
        rig.LoadGameScene();
        rig.StartSong();
        rig.Hits(8);
        EXPECT_EQ(rig.TextAt("Canvas/Message/Text").text, GameRig::MessageOf(r.first));
        EXPECT_EQ(rig.score().phase, 0);
        rig.hw.StepSeconds(2.1);  // past a third of 6 s
        rig.Hits(8);
        EXPECT_EQ(rig.score().phase, 1);
        EXPECT_EQ(rig.TextAt("Canvas/Message/Text4").text, GameRig::MessageOf(r.first + 1));
        rig.hw.StepSeconds(2.1);
        // The combo runs from 16 to 29 and passes one milestone on the way, 24.
        rig.Hits(13);  // 29 notes, the last third
        EXPECT_EQ(rig.score().phase, 2);
        EXPECT_EQ(rig.TextAt("Canvas/Message/Text0").text, GameRig::MessageOf(r.first + 2));
        // From here on messages come from misses, not from milestones: a sad song shows entry 8
        // after the second miss and entry 9 after the third.
        rig.Misses(2);  // 31 notes, the warning
        EXPECT_EQ(rig.TextAt("Canvas/Message/Text1").text, GameRig::MessageOf(r.first + 3));
        rig.Misses(1);  // failing
        EXPECT_EQ(rig.TextAt("Canvas/Message/Text3").text, GameRig::MessageOf(r.first + 4));
        EXPECT_TRUE(rig.Active("Canvas/Message"));
    }
}

TEST(Combo, TheBoxSlidesInOnTheFifthHitAndOutOnAMiss) {
    GameRig rig;
    rig.LoadGameScene();
    engine::GameObject& box = rig.Find("Canvas/Combo");
    engine::GameObject& text = rig.Find("Canvas/Combo/ComboText");

    rig.Misses(1);
    EXPECT_FALSE(engine::Tween::IsTweening(box)) << "a miss with the box hidden moves nothing";
    rig.Hits(4);
    // Long enough for both slides to finish, so a box still at -270 was never set moving by four
    // hits.
    rig.hw.StepSeconds(0.7);
    EXPECT_EQ(box.transform.localPosition, Vec3(-270, 75, 0));
    EXPECT_FALSE(rig.score().dispCombo);

    rig.Hits(1);
    EXPECT_TRUE(rig.score().dispCombo);
    rig.hw.StepSeconds(0.3);
    EXPECT_EQ(box.transform.localPosition, Vec3(0, 75, 0));
    EXPECT_EQ(text.transform.localPosition, Vec3(-150, -50, 0)) << "the text follows 0.3 s later";
    rig.hw.StepSeconds(0.3);
    EXPECT_EQ(text.transform.localPosition, Vec3(0, -50, 0));
    EXPECT_EQ(rig.TextAt("Canvas/Combo/ComboText").text, GameRig::Digits(5));
    EXPECT_EQ(rig.TextAt("Canvas/Score/ScoreText").text, "\u0665");

    rig.Misses(1);
    EXPECT_FALSE(rig.score().dispCombo);
    rig.hw.StepSeconds(0.7);
    EXPECT_EQ(box.transform.localPosition, Vec3(-270, 75, 0));
    EXPECT_EQ(text.transform.localPosition, Vec3(-150, -50, 0));
    // The miss puts the combo back to the Arabic digit zero, while the hit count and the best
    // combo keep their 5.
    EXPECT_EQ(rig.TextAt("Canvas/Combo/ComboText").text, "\u0660");
    EXPECT_EQ(rig.TextAt("Canvas/Score/ScoreText").text, "\u0665") << "hits stay";
    EXPECT_EQ(rig.score().bestComboScore, 5);
}

TEST(Combo, EachHitPulsesTheCounters) {
    GameRig rig;
    rig.LoadGameScene();
    engine::GameObject& score = rig.Find("Canvas/Score/ScoreText");
    rig.Hits(1);
    // The pulse takes 0.2 s up to 1.4 and 0.2 s back, in x and y only.
    rig.hw.StepSeconds(0.2);
    EXPECT_NEAR(score.transform.localScale.x, 1.4f, 1e-4);
    EXPECT_NEAR(rig.Find("Canvas/Combo/ComboText").transform.localScale.y, 1.4f, 1e-4);
    EXPECT_EQ(score.transform.localScale.z, 1);
    rig.hw.StepSeconds(0.2);
    EXPECT_NEAR(score.transform.localScale.x, 1, 1e-4);
}

TEST(Coins, ACoinCountsShowsPlusOneAndBuzzesForHalfASecond) {
    GameRig rig;
    rig.EnsureProfile();
    rig.player().vibrationLevel = 100;
    rig.LoadGameScene();
    ScoreManager::CoinHit();
    // The profile starts with 300 coins.
    EXPECT_EQ(rig.player().coins, 301);
    EXPECT_EQ(rig.score().coinsCollected, 1);
    EXPECT_TRUE(rig.hw.log().Contains("Vibrate 500 ms")) << "a coin's length, not the setting";
    // Halfway, the +1 has dropped from its place at 830 but not as far as 600.
    rig.hw.StepSeconds(0.4);
    engine::GameObject& plusOne = rig.Find("Canvas/PlusOne");
    EXPECT_LT(plusOne.transform.localPosition.y, 830);
    EXPECT_GT(plusOne.transform.localPosition.y, 600);
    EXPECT_LT(plusOne.GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_GT(plusOne.GetComponent<engine::CanvasGroup>()->alpha, 0.8f)
        << "still clear beside the score halfway through its fade";
    // 0.85 s in all, by which time the effect is over and both place and opacity are reset.
    rig.hw.StepSeconds(0.45);
    EXPECT_EQ(plusOne.transform.localPosition, Vec3(200, 830, 0)) << "back for the next coin";
    EXPECT_EQ(plusOne.GetComponent<engine::CanvasGroup>()->alpha, 1);

    rig.Hits(1);
    EXPECT_TRUE(rig.hw.log().Contains("Vibrate 100 ms")) << "a hit buzzes for the setting";
}

TEST(Coins, NoBuzzWithVibrationOff) {
    GameRig rig;
    rig.EnsureProfile();
    rig.player().vibration = false;
    rig.LoadGameScene();
    ScoreManager::CoinHit();
    // The switch silences hits as well as coins, so the log must hold no vibration of any length.
    rig.Hits(3);
    EXPECT_FALSE(rig.hw.log().Contains("Vibrate"));
}

}  // namespace
