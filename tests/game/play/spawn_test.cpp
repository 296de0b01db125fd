/*
 * Checks when lanes create notes and how the notes then fall, by stepping a PlayRig to chosen song
 * times. A note is created noteTime ahead of its own time, 1 s here, and falls 1336 canvas units a
 * second, from 936 through the hit line at -400 to -1736. A tap note ends there, while a hold note
 * that was not hit glides further and goes at twice that time. A frame is 1/60 s, so a test can
 * look at the frames on both sides of a change.
 */
#include <gtest/gtest.h>

#include "engine/sprite_renderer.h"
#include "game/play/input_control.h"
#include "game/play/lane.h"
#include "game/play/long_input_control.h"
#include "game/play/long_note.h"
#include "game/play/note.h"
#include "game/play/song_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

int Notes(const PlayRig& rig, int lane) { return static_cast<int>(rig.TapNotes(lane).size()); }

float LocalY(const InputControl& note) { return note.gameObject().transform.localPosition.y; }

TEST(Spawning, NothingBeforeTheStartButton) {
    PlayRig rig({{65, 0.5}, {67, 1.0}});
    // Long enough to pass both notes' times, so an empty lane means the clock never ran.
    rig.hw().StepSeconds(2);
    EXPECT_TRUE(SongManager::GameIsPaused);
    EXPECT_EQ(rig.SongTime(), 0);
    EXPECT_EQ(Notes(rig, 0) + Notes(rig, 1), 0);
}

//  song time  0.0 (first running frame)    1.0
//  lane 0     the note due at 0.5          the note due at 2.0
TEST(Spawning, ANoteIsCreatedWhenTheSongReachesItsTimeMinusNoteTime) {
    // With a noteTime of 1 s the second note is due for creation at 1.0, and the first at -0.5,
    // before the song begins.
    PlayRig rig({{65, 0.5}, {65, 2.0}});
    rig.Start();
    EXPECT_EQ(Notes(rig, 0), 1) << "a note due before noteTime comes in the first running frame";
    EXPECT_EQ(rig.TapNotes(0)[0]->timeStamp, 0.5);
    EXPECT_EQ(rig.TapNotes(0)[0]->index, 0);
    // One frame short of 1.0 the second note must still be missing; the next frame lands on 1.0
    // exactly, which shows that reaching the time is enough.
    rig.StepToSongTime(1.0 - 1.0 / 60);
    EXPECT_EQ(rig.lane(0).spawnIndex, 1);
    rig.hw().Step();
    EXPECT_DOUBLE_EQ(rig.SongTime(), 1.0);
    EXPECT_EQ(rig.lane(0).spawnIndex, 2);
    EXPECT_EQ(rig.TapNotes(0).back()->timeStamp, 2.0);
    EXPECT_EQ(rig.TapNotes(0).back()->index, 1) << "a JSON chart's note id is its chart position";
}

TEST(Spawning, OneNotePerLanePerFrameButLanesDoNotWaitForEachOther) {
    // All five notes are due for creation at song time 0, so only the limit of one per lane and
    // frame can hold one back.
    PlayRig rig({{65, 1.0}, {65, 1.0}, {67, 1.0}, {69, 1.0}, {71, 1.0}});
    rig.Start();
    EXPECT_EQ(rig.lane(0).spawnIndex, 1);
    for (int lane = 1; lane < 4; ++lane) EXPECT_EQ(rig.lane(lane).spawnIndex, 1) << lane;
    rig.hw().Step();
    EXPECT_EQ(rig.lane(0).spawnIndex, 2) << "the second note of one time comes a frame later";
}

TEST(Spawning, ListOrderHoldsBackAnEarlierNoteListedLater) {
    // The 1.5 note would be due at 0.5, but the lane looks only at the entry at spawnIndex. That
    // is the 3.0 note, created at 2.0, and the late one follows a frame after it.
    PlayRig rig({{65, 3.0}, {65, 1.5}});
    rig.Start();
    rig.StepToSongTime(1.9);
    EXPECT_EQ(rig.lane(0).spawnIndex, 0);
    rig.StepToSongTime(2.0);
    EXPECT_EQ(rig.lane(0).spawnIndex, 1);
    rig.hw().Step();
    EXPECT_EQ(rig.lane(0).spawnIndex, 2);
}

TEST(Spawning, OnlyANegativeLengthMakesAHoldNoteAndUnknownNumbersMakeNothing) {
    // Lengths 0.0 and 2.5 both give tap notes and -0.5 gives a hold note. 72 and 50 match no lane,
    // and 72 is not taken for its neighbour 71, so lane 3 stays empty.
    PlayRig rig({{65, 0.2, 0.0}, {67, 0.2, -0.5}, {69, 0.2, 2.5}, {72, 0.2}, {50, 0.2}});
    rig.Start();
    auto* lane0 = &rig.lane(0).gameObject();
    auto* lane1 = &rig.lane(1).gameObject();
    EXPECT_EQ(lane0->GetComponentsInChildren<Note>().size(), 1u);
    EXPECT_EQ(lane1->GetComponentsInChildren<LongNote>().size(), 1u);
    EXPECT_EQ(lane1->GetComponentsInChildren<Note>().size(), 0u);
    EXPECT_EQ(Notes(rig, 2), 1);
    EXPECT_EQ(rig.song().count, 3) << "65, 67, 69 and 71 are the playable notes";
    EXPECT_EQ(rig.lane(3).timeStamps.size(), 0u);
}

TEST(Spawning, LanesAreSizedAndPlacedFromTheCanvas) {
    PlayRig rig({{65, 1.0}});
    // Four lanes share 1080 units, 270 each, with centres at -540 + 270 * (i + 0.5): -405 for lane
    // 0, 405 for lane 3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rig.lane(i).width, 270);
        EXPECT_FLOAT_EQ(rig.lane(i).height, 1920);
        EXPECT_FLOAT_EQ(rig.lane(i).transform().localPosition.x, PlayRig::kLaneX[i]);
        EXPECT_FLOAT_EQ(rig.lane(i).transform().size.x, 270)
            << "the lane takes its size when it starts";
    }
    rig.Start();
    const engine::Vec3 scale = rig.TapNotes(0)[0]->gameObject().transform.localScale;
    EXPECT_EQ(scale, engine::Vec3(270, 270, 0));
}

//  song time  0.0      1.0       2.0       2.0 + 1 frame
//  note       936      -400      -1736     destroyed
TEST(Falling, ANoteFallsFromTheSpawnPointThroughTheHitLineToTheDespawnPoint) {
    PlayRig rig({{65, 1.0}});
    rig.song().marginOfError = 5;  // no miss stops it on the way
    rig.Start();
    ASSERT_EQ(Notes(rig, 0), 1);
    InputControl* note = rig.TapNotes(0)[0];
    EXPECT_FLOAT_EQ(LocalY(*note), 936);
    EXPECT_TRUE(note->sr->enabled) << "a placed note is shown";
    EXPECT_TRUE(note->collid->enabled);
    rig.StepToSongTime(0.5);
    EXPECT_FLOAT_EQ(LocalY(*note), 936 - 668);
    rig.StepToSongTime(1.0);
    EXPECT_FLOAT_EQ(LocalY(*note), -400);
    rig.StepToSongTime(2.0);
    // At exactly 2.0 the note is still there; it goes only once that time is passed. After the
    // next step the pointer is dead, so the lane's count is checked instead.
    ASSERT_EQ(Notes(rig, 0), 1);
    EXPECT_FLOAT_EQ(LocalY(*note), -1736);
    rig.hw().Step();
    EXPECT_EQ(Notes(rig, 0), 0);
}

TEST(Falling, PauseStopsSpawningAndMotionAndResumeGoesOn) {
    PlayRig rig({{65, 1.0}, {67, 1.6}});
    rig.Start();
    rig.StepToSongTime(0.5);
    InputControl* note = rig.TapNotes(0)[0];
    const float y = LocalY(*note);
    const double remaining = rig.song().remainingTime;
    rig.song().OnPauseGameButton();
    // Three seconds would carry a running song past the second note's creation and the first
    // note's end, so anything still tied to frame time would show.
    rig.hw().StepSeconds(3);
    EXPECT_DOUBLE_EQ(rig.SongTime(), 0.5) << "the song clock stands still";
    EXPECT_FLOAT_EQ(LocalY(*note), y);
    EXPECT_FALSE(note->hit) << "no miss is judged while paused";
    EXPECT_EQ(Notes(rig, 1), 0) << "the note due to spawn at 0.6 waits";
    EXPECT_DOUBLE_EQ(rig.song().remainingTime, remaining);
    EXPECT_TRUE(rig.hw().world().Find("Canvas/PausePanel")->activeSelf());

    rig.song().OnResumeGameButton();
    rig.StepToSongTime(0.62);
    EXPECT_EQ(Notes(rig, 1), 1);
    EXPECT_LT(LocalY(*note), y);
}

}  // namespace

namespace {

// Gives null when the lane has no hold note, which is how the tests below see that one has been
// destroyed.
LongNote* HoldIn(const PlayRig& rig, int lane) {
    auto notes = rig.lane(lane).gameObject().GetComponentsInChildren<LongNote>();
    return notes.empty() ? nullptr : notes[0];
}
float HoldY(const LongNote* note) { return note->gameObject().transform.localPosition.y; }

//  song time  0     1.0       ~1.96 (band around -1736)   4.0 (t = 2)
//  hold note  936   -400      glide to -3472 over 2 s     destroyed in the next frame
TEST(HoldNoteFall, AHoldNoteGlidesOnFromTheBandEvenWhilePausedAndGoesAtTwice) {
    // The clip lasts 6 s so that the song is still running at 4.0, when the note goes.
    PlayRig rig({{67, 1.0, -5.0}}, 6.0);
    rig.Start();
    LongNote* note = HoldIn(rig, 1);
    ASSERT_NE(note, nullptr);
    EXPECT_FLOAT_EQ(HoldY(note), 936);
    EXPECT_TRUE(note->GetComponent<engine::SpriteRenderer>()->enabled)
        << "the bar shows once placed";
    rig.StepToSongTime(1.0);
    EXPECT_FLOAT_EQ(HoldY(note), -400);
    rig.StepToSongTime(1.9);
    // At 1.9 the note stands near -1602, still about 134 above -1736 and outside the band.
    EXPECT_FALSE(note->keepMoving);
    rig.StepToSongTime(2.0);
    ASSERT_TRUE(note->keepMoving);

    rig.song().OnPauseGameButton();
    const float paused = HoldY(note);
    // The glide and the note's lifetime run on different clocks here: this half second moves the
    // note but adds nothing to song time, so it still lives until 4.0.
    rig.hw().StepSeconds(0.5);
    EXPECT_LT(HoldY(note), paused - 100) << "the glide goes on by frame time";
    rig.song().OnResumeGameButton();
    rig.StepToSongTime(4.0);
    ASSERT_EQ(HoldIn(rig, 1), note);
    EXPECT_NEAR(HoldY(note), -3472, 30);
    rig.hw().Step(2);
    EXPECT_EQ(HoldIn(rig, 1), nullptr);
}

TEST(HoldNoteFall, AHitHoldNoteNeverGlidesAndGoesWhereItStands) {
    PlayRig rig({{67, 1.0, -5.0}}, 6.0);
    rig.Start();
    LongNote* note = HoldIn(rig, 1);
    rig.StepToSongTime(1.0);
    // Set by hand in place of a touch, between frames, while the note stands exactly on the hit
    // line. The next update already sees it, so the note stays at -400.
    note->GetComponent<LongInputControl>()->hit = true;
    rig.StepToSongTime(3.9);
    EXPECT_FALSE(note->keepMoving);
    EXPECT_FLOAT_EQ(HoldY(note), -400);
    // A hit note keeps the same lifetime as a gliding one: it is gone once song time has passed
    // 4.0.
    rig.StepToSongTime(4.1);
    EXPECT_EQ(HoldIn(rig, 1), nullptr);
}

}  // namespace
