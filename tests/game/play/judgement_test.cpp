#include <gtest/gtest.h>

#include <cmath>

#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

using engine::Vec2;
using engine::testing::HeadlessWorld;

// A spot in the lane far from any falling note, for fingers that must land on nothing.
constexpr Vec2 kEmpty{-405, -900};

class TapJudgement : public ::testing::Test {
  protected:
    // One note in lane 0 at 1.0 s, another in lane 2 at 1.0 s; both on their way from song time 0.
    PlayRig rig{{{65, 1.0}, {69, 1.0}}};

    InputControl& NoteIn(int lane) { return *rig.TapNotes(lane).at(0); }
    // Where the note will be in the next frame, so a touch begun now lands on it.
    Vec2 NextSpot(int lane) {
        const Vec2 now = PlayRig::CanvasOf(NoteIn(lane));
        return {now.x, now.y - 1336.0f / 60};
    }
    void StartAndFallTo(double songTime) {
        rig.Start();
        rig.StepToSongTime(songTime);
    }
};

TEST_F(TapJudgement, ATouchThatBeginsOnANoteHitsItAndReportsItsTimingError) {
    StartAndFallTo(0.9);
    rig.hw().BeginTouch(0, NextSpot(0));
    rig.hw().Step();
    InputControl& note = NoteIn(0);
    ASSERT_TRUE(note.hit);
    EXPECT_EQ(rig.score().totalHits, 1);
    ASSERT_EQ(rig.score().inaccuracy.size(), 1u);
    EXPECT_NEAR(rig.score().backward.back(), rig.SongTime() - 1.0, 1e-9) << "early: negative";
    EXPECT_FALSE(note.sr->enabled);
    EXPECT_TRUE(note.ghost->enabled);
    EXPECT_TRUE(note.bg->enabled);
    EXPECT_FALSE(NoteIn(2).hit) << "one touch point judges one note";

    const float y = note.gameObject().transform.localPosition.y;
    rig.hw().Step(3);
    EXPECT_FLOAT_EQ(rig.TapNotes(0).at(0)->gameObject().transform.localPosition.y, y)
        << "a hit note stops where it was hit";
    rig.hw().StepSeconds(0.2);
    EXPECT_TRUE(rig.TapNotes(0).empty()) << "the hit effect removes the note after 0.2 s";
}

// A hold note's press is timed as a tap is.
TEST(TapTiming, TheErrorIsSongTimeMinusInputDelayMinusNoteTime) {
    struct Case {
        int delayMs;
        int frame;  // song time frame / 60
        double expected;
    } cases[] = {{0, 60, 0.0}, {50, 63, 0.0}, {0, 66, 0.1}};
    for (const double length : {0.0, -0.5})  // a tap note, then a hold note pressed on its tile
        for (const Case& c : cases) {
            PlayRig local({{65, 1.0, length}});
            local.song().inputDelayInMilliseconds = c.delayMs;
            local.Start();
            local.StepToSongTime((c.frame - 1) / 60.0);
            const auto holds =
                local.lane(0).gameObject().GetComponentsInChildren<LongInputControl>();
            const Vec2 at = holds.empty() ? PlayRig::CanvasOf(*local.TapNotes(0).at(0))
                                          : HeadlessWorld::CanvasOf(*holds.at(0)->tile);
            // Where the note was the delay before the next frame, where a late player aims.
            const float aimed = 1336.0f * (c.delayMs / 1000.0f - 1.0f / 60);
            local.hw().BeginTouch(0, {at.x, at.y + aimed});
            local.hw().Step();
            EXPECT_EQ(local.score().totalHits, 1) << length;
            ASSERT_EQ(local.score().inaccuracy.size(), 1u) << length << ", frame " << c.frame;
            EXPECT_NEAR(local.score().inaccuracy[0], c.expected, 1e-9)
                << length << ", " << c.delayMs << " ms, frame " << c.frame;
        }
}

TEST_F(TapJudgement, ATouchOnANoteJustShownAtTheTopIsAHitWithALargeNegativeError) {
    rig.Start();
    rig.hw().BeginTouch(0, NextSpot(0));
    rig.hw().Step();
    ASSERT_TRUE(NoteIn(0).hit);
    EXPECT_NEAR(rig.score().backwardAve, 1.0 / 60 - 1.0, 1e-9);
}

//  song time  1.0       1.6 (time + marginOfError)
//  note       hit line  missed in the first running frame past 1.6
TEST_F(TapJudgement, AnUntouchedNoteIsMissedOnceMoreThanMarginOfErrorLate) {
    StartAndFallTo(1.6 - 1.0 / 60);
    EXPECT_FALSE(NoteIn(0).hit);
    rig.StepToSongTime(1.6 + 1.0 / 60);
    InputControl& note = NoteIn(0);
    ASSERT_TRUE(note.hit);
    EXPECT_EQ(ScoreManager::totalMiss, 2) << "both lanes' notes";
    EXPECT_EQ(rig.score().totalHits, 0);
    EXPECT_EQ(note.sr->color, note.Colors[0]) << "a missed note takes the first colour";
    EXPECT_TRUE(note.sr->enabled);
    const float y = note.gameObject().transform.localPosition.y;
    rig.StepToSongTime(1.95);
    EXPECT_FLOAT_EQ(NoteIn(0).gameObject().transform.localPosition.y, y) << "and stays still";
    rig.StepToSongTime(2.0 + 1.0 / 60);
    EXPECT_TRUE(rig.TapNotes(0).empty()) << "its fall still removes it at t above 1";

    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().Step();
    EXPECT_EQ(rig.score().totalHits, 0);
}

TEST_F(TapJudgement, HeldAndSlidingTouchesDoNotCount) {
    StartAndFallTo(0.5);
    // A finger already down in the note's path: the note falls into it.
    const Vec2 ahead = {PlayRig::kLaneX[0], -400};
    rig.hw().BeginTouch(0, ahead);
    rig.hw().Step();
    rig.StepToSongTime(1.0);
    EXPECT_FALSE(NoteIn(0).hit);
    rig.hw().EndTouch(0);
    rig.hw().Step(2);
    // A finger that slides onto the note.
    rig.hw().BeginTouch(1, kEmpty);
    rig.hw().Step();
    rig.hw().MoveTouch(1, NextSpot(0));
    rig.hw().Step();
    EXPECT_FALSE(NoteIn(0).hit);
    EXPECT_EQ(rig.score().totalHits, 0);
}

TEST_F(TapJudgement, WithTwoFingersANewTouchLetsTheHeldOneCount) {
    StartAndFallTo(0.5);
    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().Step();
    rig.hw().MoveTouch(0, NextSpot(0));  // held, now over the note
    rig.hw().Step();
    ASSERT_FALSE(NoteIn(0).hit);
    rig.hw().MoveTouch(0, NextSpot(0));
    rig.hw().BeginTouch(1, {PlayRig::kLaneX[1], 600});  // a new finger on nothing
    rig.hw().Step();
    EXPECT_TRUE(NoteIn(0).hit);
    EXPECT_FALSE(NoteIn(2).hit);
}

TEST_F(TapJudgement, WithTwoFingersTheSecondTouchIsTestedWhenTheFirstMisses) {
    StartAndFallTo(0.5);
    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().Step();
    rig.hw().BeginTouch(1, NextSpot(2));
    rig.hw().Step();
    EXPECT_TRUE(NoteIn(2).hit);
    EXPECT_FALSE(NoteIn(0).hit);
}

TEST_F(TapJudgement, TwoNewTouchesHitTwoNotesInOneFrame) {
    StartAndFallTo(0.95);
    rig.hw().BeginTouch(0, NextSpot(0));
    rig.hw().BeginTouch(1, NextSpot(2));
    rig.hw().Step();
    EXPECT_TRUE(NoteIn(0).hit);
    EXPECT_TRUE(NoteIn(2).hit);
    EXPECT_EQ(rig.score().totalHits, 2);
}

TEST_F(TapJudgement, ThreeFingersHitNothing) {
    StartAndFallTo(0.5);
    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().BeginTouch(1, {PlayRig::kLaneX[1], 600});
    rig.hw().Step();
    rig.hw().BeginTouch(2, NextSpot(0));
    rig.hw().Step();
    EXPECT_FALSE(NoteIn(0).hit);
    EXPECT_EQ(rig.score().totalHits, 0);
}

TEST_F(TapJudgement, ATapOnANoteWhileThePauseIsOnStillCounts) {
    StartAndFallTo(0.5);
    rig.song().OnPauseGameButton();
    rig.hw().Step(10);
    const Vec2 at = PlayRig::CanvasOf(NoteIn(0));
    rig.hw().BeginTouch(0, at);
    rig.hw().Step();
    EXPECT_TRUE(NoteIn(0).hit);
    EXPECT_EQ(rig.score().totalHits, 1);
    EXPECT_NEAR(rig.score().inaccuracy[0], 0.5, 1e-9);
}

// A finger comes down between two frames, on a note due at that very moment: it is judged at its
// own moment, not at the frame that reads it (16.7 ms minus the offset later).
//
//  judged time  1.0 (frame)   1.0 + offset (touch, note due)   1.0167 (frame that reads it)
TEST(TouchMoment, ATouchBetweenFramesIsJudgedAtItsOwnMoment) {
    for (const double length : {0.0, -0.5})  // a tap note, then a hold note pressed on its tile
        for (const double offset : {0.001, 0.005, 0.0125}) {
            PlayRig local({{65, 1.0 + offset, length}});
            local.song().inputDelayInMilliseconds = 50;  // three frames
            local.Start();
            local.StepToSongTime(1.0 + 0.050);
            const auto holds =
                local.lane(0).gameObject().GetComponentsInChildren<LongInputControl>();
            const Vec2 at = holds.empty() ? PlayRig::CanvasOf(*local.TapNotes(0).at(0))
                                          : HeadlessWorld::CanvasOf(*holds.at(0)->tile);
            // The finger lands on the hit line: the note was there the delay before.
            local.hw().BeginTouch(0, {at.x, -400}, offset);
            local.hw().Step();
            ASSERT_EQ(local.score().inaccuracy.size(), 1u) << length << ", " << offset;
            EXPECT_LT(std::abs(local.score().inaccuracy[0]), 0.001) << length << ", " << offset;
            EXPECT_GT(local.SongTime() - 0.050 - (1.0 + offset), 0.004)
                << "the frame reads the touch later than it happened";
        }
}

// A touch that came down before the note's last moment, read by a frame after it, still hits;
// one that came down after it does not, and the note is missed.
TEST(TouchMoment, WhetherATouchCameInTimeIsDecidedAtItsMoment) {
    for (const bool inTime : {true, false}) {
        // Its last moment is 1.605; the frame at 1.6 is the last one before it.
        PlayRig local({{65, 1.005}});
        local.Start();
        local.StepToSongTime(1.6);
        InputControl& note = *local.TapNotes(0).at(0);
        const Vec2 at = PlayRig::CanvasOf(note);
        local.hw().BeginTouch(0, {at.x, at.y - 1336.0f / 60}, inTime ? 0.002 : 0.010);
        local.hw().Step();
        SCOPED_TRACE(inTime ? "in time" : "too late");
        EXPECT_EQ(local.score().totalHits, inTime ? 1 : 0);
        EXPECT_EQ(ScoreManager::totalMiss, inTime ? 0 : 1);
    }
}

}  // namespace
