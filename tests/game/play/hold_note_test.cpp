/*
 * Plays songs of one or two notes on a PlayRig and checks how a hold note is pressed, dragged,
 * released, missed and drawn. Tests start the song, step it to a chosen song time, put fingers
 * down and step again, because a touch is read by the frame that follows it. The press has two
 * separate outcomes: the score counts the note once at most, while dragging can start again with
 * later presses. A third value, the number of presses reported, grows only when a single finger is
 * down. Colours and margins are set on the prefab or the song manager, and ScoreManager keeps its
 * miss and combo totals in static members.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/headless_world.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::testing::HeadlessWorld;

constexpr Vec2 kEmpty{-405, -900};  // lane 0, far below the falling hold note
// Two colours that cannot be confused, so a check can tell which entry of the list a tile took.
const Color kRed = Color::Rgb(255, 0, 0), kBlue = Color::Rgb(0, 0, 255);

// One hold note in lane 0 due at 1.0 s, on its way from song time 0.
class HoldNote : public ::testing::Test {
  protected:
    // Pitch 65 falls in lane 0, and the negative length makes it a hold note. The colours are set
    // on the prefab before the song starts, so the note made from it later has them.
    explicit HoldNote(double length = -0.5) : rig({{65, 1.0, length}}) {
        rig.lane(0).longNotePrefab->GetComponent<LongInputControl>()->Colors = {kRed, kBlue};
    }

    // Looks the note up afresh on each call. at(0) throws when the lane holds no hold note, so
    // call it only after the song has run far enough for the note to appear.
    LongInputControl& Note() {
        return *rig.lane(0).gameObject().GetComponentsInChildren<LongInputControl>().at(0);
    }
    float NoteY() { return Note().transform().localPosition.y; }
    // Where the tile will be in the next frame, so a touch begun now lands on it.
    Vec2 NextTileSpot() {
        // Notes fall 1336 canvas units a second, about 22.3 in a frame at 60 frames a second.
        // Aiming at the present spot would leave the finger that much above the tile's centre when
        // the touch is read.
        const Vec2 now = HeadlessWorld::CanvasOf(*Note().tile);
        return {now.x, now.y - 1336.0f / 60};
    }
    // Starts the song as well as stepping it, so it is called once, at the head of a test.
    void FallTo(double songTime) {
        rig.Start();
        rig.StepToSongTime(songTime);
    }

    PlayRig rig;
};

TEST_F(HoldNote, ASingleTouchOnTheTileReportsThePressOnceAndDragsTheNoteUntilLifted) {
    FallTo(0.6);
    rig.hw().BeginTouch(0, NextTileSpot());
    rig.hw().Step();
    LongInputControl& note = Note();
    EXPECT_TRUE(note.canMove);
    EXPECT_TRUE(note.dragging);
    EXPECT_EQ(note.pressesReported, 1);
    EXPECT_EQ(note.sr->color, kRed) << "a dragged tile takes the first colour";
    EXPECT_TRUE(note.judged);
    EXPECT_FALSE(note.hit) << "a pressed note is not stopped";
    EXPECT_EQ(rig.score().totalHits, 1) << "the press counts the note as hit";
    ASSERT_EQ(rig.score().backward.size(), 1u);
    // The press is read one frame after 0.6 s, so the error is about 0.617 - 1.0 = -0.383.
    EXPECT_NEAR(rig.score().backward.back(), rig.SongTime() - 1.0, 1e-9) << "early: negative";

    rig.hw().Step(5);
    EXPECT_EQ(note.pressesReported, 1) << "a held finger is not a new press";
    // canMove is true in the frame of the press and false again while the finger rests; dragging
    // is what lasts until the lift.
    EXPECT_FALSE(note.canMove);
    EXPECT_TRUE(note.dragging);
    rig.hw().MoveTouch(0, {-405, -600});
    rig.hw().Step();
    EXPECT_NEAR(NoteY(), -600, 0.5) << "the note follows the finger";
    EXPECT_EQ(note.transform().localPosition.x, note.oldPos.x) << "and keeps its lane";
    EXPECT_NEAR(HeadlessWorld::CanvasOf(*note.tile).y, -600, 0.5)
        << "with its tile under the finger";

    rig.hw().EndTouch(0);
    rig.hw().Step(2);  // the lifted finger shows for a frame, then no finger is down
    EXPECT_FALSE(note.dragging);
    rig.hw().Step();
    // Ten frames have passed since 0.6 s, so the song is near 0.77 s and the note is not yet due.
    // Its height comes from that time again, not from -600 where the finger left it.
    EXPECT_GT(NoteY(), -300) << "back on its fall by the song clock";

    rig.hw().BeginTouch(1, NextTileSpot());
    rig.hw().Step();
    EXPECT_EQ(note.pressesReported, 2);
    EXPECT_TRUE(note.dragging) << "a second press drags again";
    rig.hw().EndTouch(1);
    // The usual margin of 0.6 s ends at 1.6 s, so by 1.8 s a miss would have been counted.
    rig.StepToSongTime(1.8);
    EXPECT_EQ(rig.score().totalHits, 1) << "but the note is counted once";
    EXPECT_EQ(rig.score().inaccuracy.size(), 1u);
    EXPECT_EQ(ScoreManager::totalMiss, 0) << "a pressed note is not missed";
}

//  song time  1.0        1.2 (time + marginOfError)
//  hold note  hit line   missed in the first running frame past 1.2, falling on
TEST_F(HoldNote, AnUnpressedNoteIsMissedOnceAndALatePressThenScoresNothing) {
    rig.song().marginOfError = 0.2;  // keeps the late tile on screen
    // The checks stand one frame before and one frame after 1.2 s, so rounding at the limit itself
    // cannot decide the result.
    FallTo(1.2 - 1.0 / 60);
    EXPECT_FALSE(Note().judged);
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    rig.StepToSongTime(1.2 + 1.0 / 60);
    LongInputControl& note = Note();
    EXPECT_TRUE(note.judged);
    EXPECT_EQ(ScoreManager::totalMiss, 1);
    // notesIndex moves on for a missed note as well as for a hit one; here it is 1 with no hits at
    // all.
    EXPECT_EQ(rig.score().notesIndex, 1);
    EXPECT_FALSE(note.hit) << "a missed hold note is not stopped";
    const float y = NoteY();
    rig.hw().Step(3);
    EXPECT_LT(NoteY(), y) << "it falls on";
    EXPECT_EQ(ScoreManager::totalMiss, 1) << "missed once";

    rig.hw().BeginTouch(0, NextTileSpot());
    rig.hw().Step();
    EXPECT_EQ(note.pressesReported, 1);
    EXPECT_TRUE(note.dragging) << "a late press still drags";
    EXPECT_EQ(rig.score().totalHits, 0) << "but scores nothing";
    EXPECT_TRUE(rig.score().inaccuracy.empty());
    EXPECT_EQ(ScoreManager::totalMiss, 1);
}

TEST_F(HoldNote, NoMissWhileThePauseIsOnEvenPastTheMargin) {
    // With the usual margin of 0.6 s the note may be pressed until 1.6 s, so at 1.5 s it is still
    // unjudged. Cutting the margin to 0.1 s moves that limit back to 1.1 s, which makes the note
    // overdue without moving the song.
    FallTo(1.5);
    rig.song().OnPauseGameButton();
    // This frame runs with the pause on before the margin shrinks, so no running frame sees the
    // overdue note.
    rig.hw().Step();
    rig.song().marginOfError = 0.1;  // the note is now overdue, with the song standing still
    rig.hw().Step(30);
    EXPECT_FALSE(Note().judged);
    EXPECT_EQ(ScoreManager::totalMiss, 0);
    rig.song().OnResumeGameButton();
    rig.hw().Step();
    EXPECT_TRUE(Note().judged);
    EXPECT_EQ(ScoreManager::totalMiss, 1) << "missed in the first running frame";
}

TEST_F(HoldNote, ATouchThatBeginsOffTheTileOrSlidesOntoItLeavesTheNoteIdle) {
    FallTo(0.6);
    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().Step();
    // The spot is worked out again after the frame, since the tile has fallen since the finger
    // came down. The finger is over the tile now, but its touch did not begin there.
    rig.hw().MoveTouch(0, NextTileSpot());
    rig.hw().Step();
    EXPECT_FALSE(Note().dragging);
    EXPECT_EQ(Note().pressesReported, 0);
}

TEST_F(HoldNote, WithTwoFingersTheFirstDecidesTheDragAndThePressIsNotReported) {
    FallTo(0.6);
    // A finger already down off the tile comes first: a new one on the tile does not drag.
    rig.hw().BeginTouch(0, kEmpty);
    rig.hw().Step();
    rig.hw().BeginTouch(1, NextTileSpot());
    rig.hw().Step();
    EXPECT_FALSE(Note().dragging);
    EXPECT_EQ(Note().pressesReported, 0);
    EXPECT_EQ(rig.score().totalHits, 1) << "but it counts the note, as it would a tap note";
    rig.hw().EndTouch(0);
    rig.hw().EndTouch(1);
    // Clears both lifted fingers, so the next pair is read as new and finger 2 becomes the first.
    rig.hw().Step(2);

    // Two fingers at once, the first on the tile: the drag starts unreported.
    rig.hw().BeginTouch(2, NextTileSpot());
    // Touches count in the order they begin, so the finger off the tile must come second here.
    rig.hw().BeginTouch(3, kEmpty);
    rig.hw().Step();
    EXPECT_TRUE(Note().canMove);
    EXPECT_TRUE(Note().dragging);
    EXPECT_EQ(Note().pressesReported, 0);

    rig.hw().EndTouch(3);
    rig.hw().Step(3);
    EXPECT_TRUE(Note().dragging) << "lifting one of two fingers keeps the drag";
    rig.hw().EndTouch(2);
    rig.hw().Step(2);
    EXPECT_FALSE(Note().dragging) << "lifting the last one ends it";
}

// A hold note in lane 0 and a tap note in lane 1, both due at 1.0 s, struck together by two
// fingers that come down in the same frame, in either order.
TEST(HoldNoteChord, AHoldStruckWithATapScoresTwoHitsAndIsNotMissed) {
    for (const bool holdFirst : {true, false}) {
        SCOPED_TRACE(holdFirst ? "the hold's finger first" : "the tap's finger first");
        PlayRig rig({{65, 1.0, -0.5}, {67, 1.0}});
        rig.Start();
        // Stops one frame short of 1.0 s, so the touches are read in the frame at which both notes
        // are due and their errors stay under a frame.
        rig.StepToSongTime(1.0 - 1.0 / 60);
        LongInputControl& hold =
            *rig.lane(0).gameObject().GetComponentsInChildren<LongInputControl>().at(0);
        const float fall = 1336.0f / 60;  // canvas units a frame
        const Vec2 holdNow = HeadlessWorld::CanvasOf(*hold.tile);
        const Vec2 tapNow = PlayRig::CanvasOf(*rig.TapNotes(1).at(0));
        const Vec2 holdSpot{holdNow.x, holdNow.y - fall}, tapSpot{tapNow.x, tapNow.y - fall};
        rig.hw().BeginTouch(0, holdFirst ? holdSpot : tapSpot);
        rig.hw().BeginTouch(1, holdFirst ? tapSpot : holdSpot);
        rig.hw().Step();
        EXPECT_EQ(rig.score().totalHits, 2);
        EXPECT_TRUE(hold.judged);
        ASSERT_EQ(rig.score().inaccuracy.size(), 2u);
        for (double error : rig.score().inaccuracy) EXPECT_LT(std::abs(error), 1.0 / 60);
        EXPECT_EQ(hold.pressesReported, 0) << "two fingers down: the press is not reported";
        EXPECT_EQ(hold.dragging, holdFirst) << "the first finger decides the drag";

        rig.hw().EndTouch(0);
        rig.hw().EndTouch(1);
        // Beyond 1.6 s, where either note would have been missed had its touch not counted.
        rig.StepToSongTime(1.8);
        EXPECT_EQ(ScoreManager::totalMiss, 0);
        EXPECT_EQ(ScoreManager::comboScore, 2) << "the combo holds";
    }
}

TEST(HoldNoteLooks, TheBarIsTheLengthValuePlusOneTallInTheTilesColourAtHalfOpacity) {
    // The height is the length plus one: -0.5 gives 0.5 and -1 gives 0. It is not held at zero, so
    // -20 gives -19.
    const struct {
        double length;
        float height;
    } cases[] = {{-0.5, 0.5f}, {-1, 0}, {-20, -19}};
    for (const auto& c : cases) {
        PlayRig rig({{65, 1.0, c.length}});
        rig.lane(0).longNotePrefab->GetComponent<LongInputControl>()->Colors = {kRed, kBlue};
        rig.Start();
        LongInputControl& note =
            *rig.lane(0).gameObject().GetComponentsInChildren<LongInputControl>().at(0);
        EXPECT_FLOAT_EQ(note.ln->size.y, c.height) << c.length;
        EXPECT_EQ(note.ln->size.x, 1) << "the bar keeps its width";
        const Color tile = note.sr->color;
        // Before a press the tile may have either colour of the list, so both are accepted and the
        // bar is compared with whichever it took.
        EXPECT_TRUE(tile == kRed || tile == kBlue);
        EXPECT_EQ(note.ln->color, (Color{tile.r, tile.g, tile.b, 0.5f})) << c.length;
    }
}

// A chase 0.03 s a step: from the innermost arrow outwards twice, then filling up and resting.
TEST_F(HoldNote, TheArrowsChaseOnceTheGlideHasBegun) {
    FallTo(1.0);
    rig.hw().StepUntil([&] { return Note().gameObject().GetComponent<LongNote>()->keepMoving; }, 2);
    std::vector<std::string> states;
    // Sixty frames are one second. A step of 0.03 s lasts almost two frames, so no step falls
    // between two samples, and nine steps take about 0.27 s, which leaves room for more than one
    // full cycle.
    for (int frame = 0; frame < 60; ++frame) {
        rig.hw().Step();
        const LongInputControl& n = Note();
        const std::string s = {n.ar1->enabled ? '1' : '0', n.ar2->enabled ? '1' : '0',
                               n.ar3->enabled ? '1' : '0'};
        // Only changes are kept. No two neighbours in the cycle are equal, not even the last and
        // the first, so dropping repeats loses no step.
        if (states.empty() || states.back() != s) states.push_back(s);
    }
    const std::vector<std::string> cycle = {"001", "010", "100", "001", "010",
                                            "100", "001", "011", "111"};
    ASSERT_GE(states.size(), cycle.size() + 1);
    // Sampling may begin anywhere in the cycle, so each starting point is tried and the index
    // wraps. From start 7, for example, the expected states are 011, 111, then 001 again.
    auto followsFrom = [&](size_t start) {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i] != cycle[(start + i) % cycle.size()]) return false;
        return true;
    };
    bool follows = false;
    for (size_t start = 0; start < cycle.size(); ++start) follows = follows || followsFrom(start);
    std::string seen;
    for (const std::string& s : states) seen += s + " ";
    EXPECT_TRUE(follows) << seen;
}

}  // namespace
