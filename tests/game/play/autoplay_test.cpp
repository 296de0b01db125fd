/*
 * Checks how the bot's mode text is parsed, then lets the bot play a nine-note chart and compares
 * its taps with what the scoring recorded. Each play test builds a fresh rig, attaches the bot
 * before stepping, runs until the song is over and reads the counters and timing errors
 * afterwards. The last argument of Attach decides whether the world is asked to quit at the end,
 * which is what the stepping loops wait for.
 */
#include "game/play/autoplay.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

// The longest a tap can trail its target, since input is only handled once a frame.
constexpr double kFrame = 1.0 / 60;

// Offsets are written in whole milliseconds and kept in seconds: "offset:-25" becomes -0.025.
TEST(AutoplayMode, ParsesTheThreeModesAndRefusesOthers) {
    struct Case {
        const char* text;
        bool ok;
        int missEvery;
        double offsetSeconds;
    } cases[] = {
        {"", true, 0, 0},
        {"miss:4", true, 4, 0},
        {"offset:30", true, 0, 0.030},
        {"offset:-25", true, 0, -0.025},
        {"miss:0", false, 0, 0},
        {"miss:", false, 0, 0},
        {"miss:2x", false, 0, 0},
        {"offset:1.5", false, 0, 0},
        {"slow", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto mode = AutoplayMode::Parse(c.text, &error);
        ASSERT_EQ(mode.has_value(), c.ok) << c.text;
        if (!mode) {
            EXPECT_NE(error.find(c.text), std::string::npos)
                << "the message names the mode: " << error;
            // A refused mode is an empty optional, so the field checks below must not touch it.
            continue;
        }
        EXPECT_EQ(mode->missEvery, c.missEvery) << c.text;
        EXPECT_DOUBLE_EQ(mode->offsetSeconds, c.offsetSeconds) << c.text;
    }
}

// Notes in every lane, a chord of two, and times that fall between frames.
const std::vector<PlayRig::Entry> kChart = {
    {65, 1.0},  {67, 1.31}, {69, 1.62}, {71, 1.9}, {65, 2.25},
    {69, 2.25}, {67, 2.6},  {71, 2.93}, {69, 3.3},
};

// With frames on multiples of 1/60 s, the note at 1.31 s is struck in frame 79, at 1.3167 s, an
// error of 0.0067 s.
TEST(Autoplay, PressesStartAndHitsEveryNoteInTheFrameItsTimeIsReached) {
    PlayRig rig(kChart, 4.0);
    auto stats = Autoplay::Attach(rig.hw().world(), {}, true);
    ASSERT_TRUE(rig.hw().StepUntil([&] { return rig.hw().world().quitRequested; }, 10));
    EXPECT_TRUE(rig.song().ended);
    EXPECT_TRUE(stats->over);
    EXPECT_EQ(stats->taps, 9);
    EXPECT_EQ(rig.score().totalHits, 9);
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    for (double error : rig.score().inaccuracy) {
        EXPECT_GE(error, 0);
        EXPECT_LT(error, kFrame);
    }
}

// With missEvery 3, nine notes give three misses and six hits. An offset tap lands in the first
// frame at or after its shifted time, so for 0.05 the error lies between 0.05 and 0.0667, which
// the checks write as a midpoint plus or minus half a frame.
TEST(Autoplay, MissModeLeavesEveryKthNoteAndOffsetModeTapsLate) {
    {
        PlayRig rig(kChart, 4.0);
        Autoplay::Attach(rig.hw().world(), {3, 0}, true);
        rig.hw().StepUntil([&] { return rig.hw().world().quitRequested; }, 10);
        EXPECT_EQ(rig.score().totalHits, 6);
        EXPECT_EQ(ScoreManager::totalMiss, 3);
    }
    for (double offset : {0.05, -0.05}) {
        PlayRig rig(kChart, 4.0);
        Autoplay::Attach(rig.hw().world(), {0, offset}, true);
        rig.hw().StepUntil([&] { return rig.hw().world().quitRequested; }, 10);
        EXPECT_EQ(rig.score().totalHits, 9) << offset;
        for (double error : rig.score().forward)
            EXPECT_NEAR(error, offset + kFrame / 2, kFrame / 2 + 1e-9) << offset;
        for (double error : rig.score().backward)
            EXPECT_NEAR(error, offset + kFrame / 2, kFrame / 2 + 1e-9) << offset;
    }
}

TEST(Autoplay, PlaysNothingWhilePaused) {
    PlayRig rig(kChart, 4.0);
    auto stats = Autoplay::Attach(rig.hw().world(), {}, false);
    rig.StepToSongTime(0.5);
    rig.song().OnPauseGameButton();
    // Had the clock run on from 0.5 s to 2.5 s, six notes would have come due.
    rig.hw().StepSeconds(2);
    EXPECT_EQ(stats->taps, 0);
    rig.song().OnResumeGameButton();
    rig.hw().StepUntil([&] { return rig.song().ended; }, 10);
    EXPECT_EQ(stats->taps, 9);
    EXPECT_FALSE(rig.hw().world().quitRequested) << "the window stays open after the song";
}

}  // namespace
