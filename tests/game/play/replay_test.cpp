// Replays: recorded by the game scene as it is played, and played back to the same result.
#include "game/play/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/child_process.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/play/autoplay.h"
#include "game/play/play_report.h"
#include "game/play/replay_folder.h"
#include "game/play/replay_player.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/song_files.h"

namespace fs = std::filesystem;

namespace {

using engine::Vec2;

// Used to work out the song time of the coming frame when presses are placed between frames.
constexpr double kFrame = engine::testing::HeadlessWorld::kFrame;
constexpr float kLaneX[4] = {-405, -135, 135, 405};
constexpr float kHitY = -400;  // the hit line, canvas units

// A countdown, a chord, a fast stream in one lane, a second chord, single notes, a hold note
// and a coin: a song of six seconds.
const std::vector<std::tuple<int, double, double>> kChart = {
    {60, 0.2, 0}, {65, 1.0, 0}, {69, 1.0, 0},  {67, 1.5, 0}, {67, 1.6, 0}, {67, 1.7, 0},
    {67, 1.8, 0}, {67, 1.9, 0}, {67, 2.4, 0},  {71, 2.4, 0}, {65, 2.9, 0}, {69, 3.2, 0},
    {71, 3.5, 0}, {66, 3.6, 0}, {69, 4.0, -3}, {65, 4.6, 0}, {67, 4.8, 0}, {71, 5.0, 0},
};

// The game scene as the game builds it, on a one-song catalogue made for the test.
class SongScene {
  public:
    // The data path, the catalogue, the song files and the two profile objects are all in place
    // before GameScene is loaded, and the final step lets its components start before a test
    // touches them.
    SongScene() {
        const std::string assets = hw.tempDir() + "/assets";
        engine::Paths::SetDataPath(assets);
        WriteOneSongCatalogue(assets, "stream", 6, 2);
        Level level;
        level.slug = "stream";
        // The tuple order is note number, time, length. The entry at 4.0 is the one with a length
        // other than 0: the hold note.
        for (auto [number, time, length] : kChart) {
            level.noteNumbers.push_back(number);
            level.timeStamps.push_back(time);
            level.lengths.push_back(length);
        }
        WriteSong(assets, level, 6);
        hw.world().CreateObject("Player").AddComponent<Player>();
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw.world().scenes);
        hw.LoadScene("GameScene");
        hw.Step();
    }

    // A lost song may never set `ended`, so loops that wait for the run to finish have to ask for
    // both.
    bool Over() { return SongManager::Instance->ended || SongLost(); }

    // The values are given by position and must follow the field order of ReplayResult. They come
    // from the live singletons and from static counters, so the result has to be taken before this
    // scene is destroyed.
    ReplayResult Result() const {
        const ScoreManager& s = *ScoreManager::Instance;
        return {
            s.totalHits,   ScoreManager::totalMiss, s.bestComboScore, s.inacurateScore,
            s.starsNumber, s.coinsCollected,        s.notesIndex,     SongManager::Instance->ended,
            SongLost()};
    }

    // The one replay the run left in the data folder.
    Replay Stored() const {
        // Exactly one file is expected. An empty list fails the checks without reading front(),
        // and the caller then gets an empty Replay.
        const auto files = ReplayFolder::List(hw.dataDir() + "/Replays");
        EXPECT_EQ(files.size(), 1u);
        std::string error;
        auto replay = files.empty() ? std::nullopt : ReadReplayFile(files.front().path, &error);
        EXPECT_TRUE(replay) << error;
        return replay.value_or(Replay{});
    }

    // Plays the replay to the song's end (or loss); the result it came to.
    ReplayResult Play(const Replay& replay) {
        // Runs until the player reports that it is over, or fails at the limit of 20. The replay
        // folder has to be empty afterwards, so this needs a fresh SongScene and not the one that
        // made the recording.
        auto stats = ReplayPlayer::Attach(hw.world(), replay, false);
        EXPECT_TRUE(hw.StepUntil([&] { return stats->over; }, 20));
        EXPECT_EQ(stats->error, "");
        EXPECT_TRUE(ReplayFolder::List(hw.dataDir() + "/Replays").empty())
            << "a replay played back is not recorded again";
        return Result();
    }

    engine::testing::HeadlessWorld hw;
};

// Counts and flags must match exactly. The inaccuracy is a floating-point figure and may differ by
// up to 1e-9.
void ExpectSame(const ReplayResult& played, const ReplayResult& recorded) {
    EXPECT_EQ(played.totalHits, recorded.totalHits);
    EXPECT_EQ(played.totalMiss, recorded.totalMiss);
    EXPECT_EQ(played.bestComboScore, recorded.bestComboScore);
    EXPECT_EQ(played.starsNumber, recorded.starsNumber);
    EXPECT_EQ(played.coinsCollected, recorded.coinsCollected);
    EXPECT_EQ(played.notesIndex, recorded.notesIndex);
    EXPECT_EQ(played.ended, recorded.ended);
    EXPECT_EQ(played.lost, recorded.lost);
    EXPECT_NEAR(played.inacurateScore, recorded.inacurateScore, 1e-9);
}

// The recording scene lives in an inner block, so it is gone before the playback scene is built:
// both use the same static instances. The result and the replay are copied out of the block first.
TEST(Replay, TheBotsRunPlaysBackToItsResult) {
    Replay replay;
    ReplayResult recorded;
    {
        SongScene run;
        Autoplay::Attach(run.hw.world(), {}, false);
        ASSERT_TRUE(run.hw.StepUntil([&] { return run.Over(); }, 20));
        recorded = run.Result();
        replay = run.Stored();
    }
    ASSERT_TRUE(replay.result);
    // The result stored in the file is checked against the live one first, so a later mismatch
    // points at the playback and not at the recording.
    ExpectSame(*replay.result, recorded);
    EXPECT_TRUE(recorded.ended);
    EXPECT_GT(recorded.coinsCollected, 0);
    // The catalogue made for the test holds one song, and its id is 0.
    EXPECT_EQ(replay.levelId, 0);
    // The frame list runs parallel to the touches, one entry for each.
    EXPECT_EQ(replay.frames.size(), replay.touches.size());

    SongScene playback;
    ExpectSame(playback.Play(replay), recorded);
}

// A player's run: fingers that come down between frames, a chord, a stream with a note left and
// one tapped in the wrong lane, a pause at an odd moment with a second on the pause panel, a
// chord half missed, a late tap, a hold note held, and the coin left.
TEST(Replay, ARunWithMissesAndAPausePlaysBackToItsResult) {
    struct Press {
        double t;  // song seconds
        int lane;
        double holdSeconds = 0.05;
    };
    // Against kChart, no press comes for the 67 at 1.7; the press at 1.9 goes to lane 3 while its
    // note is in lane 1; the chord at 2.4 gets only lane 3; and nothing is pressed for 3.5. Those
    // are the four misses expected at least. The press at 4.007 stays down 0.4 s for the hold
    // note.
    const std::vector<Press> presses = {
        {1.004, 0}, {1.011, 2}, {1.512, 1},      {1.592, 1}, {1.825, 1}, {1.9, 3}, {2.4, 3},
        {2.9, 0},   {3.25, 2},  {4.007, 2, 0.4}, {4.6, 0},   {4.79, 1},  {5.0, 3},
    };
    // Falls between the notes at 1.9 and 2.4, when every earlier finger is already up (the last
    // one lifts at 1.95).
    constexpr double kPauseAt = 2.137;
    Replay replay;
    ReplayResult recorded;
    {
        SongScene run;
        engine::testing::HeadlessWorld& hw = run.hw;
        // The click is tried again each frame until the start button takes it.
        ASSERT_TRUE(hw.StepUntil(
            [&] { return hw.Click("Canvas/StartGamePanel/StartHolder/StartButton"); }, 5));
        std::vector<std::pair<double, int>> lifts;  // song time, finger
        size_t next = 0;
        bool paused = false;
        // The time limit ends the loop if the song never finishes; the assertion on Over() after
        // the loop then fails.
        while (!run.Over() && hw.world().time.time < 20) {
            const double now = SongManager::GetAudioSourceTime();
            const double soon = now + kFrame;  // the song time of the next frame
            // Sends each press whose time falls before the coming frame. It is a loop because both
            // fingers of a chord, such as 1.004 and 1.011, can belong to the same frame.
            for (; next < presses.size() && presses[next].t <= soon + 1e-9; ++next) {
                const Press& p = presses[next];
                // Fingers count from 1, one for each press, which leaves finger 0 to the pause
                // clicks counted at the end.
                const int finger = 1 + static_cast<int>(next);
                // The last argument is how far past the present song time the finger lands: with
                // now at 1.0, the press at 1.004 lands 0.004 s in.
                hw.BeginTouch(finger, {kLaneX[p.lane], kHitY}, p.t - now);
                lifts.push_back({p.t + p.holdSeconds, finger});
            }
            // Goes through the whole list, as hold times differ and lifts need not come due in the
            // order they were added. Erasing gives the next iterator, so only a kept entry moves
            // it on by hand.
            for (auto it = lifts.begin(); it != lifts.end();) {
                if (it->first > soon + 1e-9) {
                    ++it;
                    continue;
                }
                // A lift whose time has already passed is sent at once, since the offset may not
                // be negative.
                hw.EndTouch(it->second, std::max(0.0, it->first - now));
                it = lifts.erase(it);
            }
            // Happens once, in the frame that contains kPauseAt. The finger goes down in one frame
            // and comes up 0.004 s into the next, and only after that second step is the game
            // expected to be paused.
            if (!paused && kPauseAt <= soon) {
                paused = true;
                hw.BeginTouch(0,
                              engine::testing::HeadlessWorld::CanvasOf(
                                  *hw.world().Find("Canvas/PauseButton")),
                              kPauseAt - now);
                hw.Step();
                hw.EndTouch(0, 0.004);
                hw.Step();
                ASSERT_TRUE(SongManager::GameIsPaused);
                hw.StepSeconds(1.05);
                // The second press by finger 0. Down and up for the pause button and again for
                // this one make the four touches counted below; the start click, made before the
                // song ran, is not among them.
                ASSERT_TRUE(hw.Click("Canvas/PauseGamePanel/ResumeButton"));
                ASSERT_FALSE(SongManager::GameIsPaused);
                // The steps above have moved the clock, so `now` and `soon` are worked out again
                // before any more presses are placed.
                continue;
            }
            hw.Step();
        }
        ASSERT_TRUE(run.Over());
        recorded = run.Result();
        replay = run.Stored();
    }
    EXPECT_TRUE(recorded.ended);
    EXPECT_GE(recorded.totalMiss, 4) << "the stream's left note and wrong lane, the chord, the 3.5";
    EXPECT_GE(recorded.totalHits, 10);
    // Makes sure there is an inaccuracy to reproduce; otherwise comparing it after playback could
    // pass as zero against zero. The tap at 3.25 alone is 0.05 s late.
    EXPECT_GT(recorded.inacurateScore, 0.005);
    // The pause's two clicks are in the replay at the song time where it stopped.
    EXPECT_EQ(std::count_if(replay.touches.begin(), replay.touches.end(),
                            [](const ReplayTouch& t) { return t.finger == 0; }),
              4);

    SongScene playback;
    ExpectSame(playback.Play(replay), recorded);
}

// Leaving the game mid-song pauses it by itself; the replay pauses there too, so the resume
// button's click is no stray tap on the stage.
TEST(Replay, ASongThatPausedByItselfPausesAgainInItsReplay) {
    Replay replay;
    ReplayResult recorded;
    double pausedAt = 0;
    {
        SongScene run;
        Autoplay::Attach(run.hw.world(), {}, false);
        // Stops inside the fast stream, between the notes at 1.7 and 1.8, where a pause at the
        // wrong moment would change what is hit.
        ASSERT_TRUE(run.hw.StepUntil([] { return SongManager::GetAudioSourceTime() > 1.75; }));
        pausedAt = SongManager::GetAudioSourceTime();
        run.hw.world().ApplicationFocus(false);
        run.hw.StepSeconds(1);
        run.hw.world().ApplicationFocus(true);
        // Getting the focus back does not resume the song; the button has to be clicked, and that
        // click must not count as a tap on the stage in the replay.
        ASSERT_TRUE(run.hw.Click("Canvas/PauseGamePanel/ResumeButton"));
        ASSERT_TRUE(run.hw.StepUntil([&] { return run.Over(); }, 20));
        recorded = run.Result();
        replay = run.Stored();
    }
    ASSERT_EQ(replay.autoPauses.size(), 1u);
    // Compared exactly: the time has to survive being written to the file and read back without
    // losing a digit.
    EXPECT_EQ(replay.autoPauses[0].t, pausedAt);

    SongScene playback;
    std::vector<double> pauses;
    // Notes each song time at which playback stands paused. A time above 0 leaves out the paused
    // state before the song starts, `ended` leaves out the end, and comparing with the last entry
    // records a pause of many frames once, since the song clock stands still.
    playback.hw.world().beforeUpdate.push_back([&] {
        if (SongManager::GameIsPaused && SongManager::Instance &&
            SongManager::Instance->ended == false && SongManager::GetAudioSourceTime() > 0 &&
            (pauses.empty() || pauses.back() != SongManager::GetAudioSourceTime()))
            pauses.push_back(SongManager::GetAudioSourceTime());
    });
    ExpectSame(playback.Play(replay), recorded);
    EXPECT_EQ(pauses, std::vector<double>{pausedAt});
}

// Written by hand with the three keys only: fingers at the notes' times (with the delay the
// replay gives) are judged at those very moments, between frames.
TEST(Replay, AHandWrittenReplayPlaysWithItsOwnDelay) {
    // Each touch is 0.020 s after its note, which is the delay the replay gives: 1.02 is for the
    // chord at 1.0, 1.52 for 1.5 and 1.62 for 1.6.
    const std::string text = R"({"levelId": 0, "inputDelayInMilliseconds": 20, "touches": [
        [1.02, 0, -405, -400, "began"], [1.02, 1, 135, -400, "began"],
        [1.07, 0, -405, -400, "ended"], [1.08, 1, 135, -400, "stationary"],
        [1.09, 1, 135, -400, "ended"],
        [1.52, 2, -135, -400, "began"], [1.56, 2, -135, -390, "moved"], [1.58, 2, -135, -390, "ended"],
        [1.62, 3, -135, -400, "began"], [1.66, 3, -135, -400, "ended"]]})";
    std::string error;
    const auto replay = ReadReplayJson(text, &error);
    ASSERT_TRUE(replay) << error;
    SongScene playback;
    auto stats = ReplayPlayer::Attach(playback.hw.world(), *replay, false);
    // Stops after the last touch at 1.66 and well before the song ends, so the counts are those of
    // these touches.
    ASSERT_TRUE(playback.hw.StepUntil([] { return SongManager::GetAudioSourceTime() > 1.7; }));
    EXPECT_EQ(SongManager::Instance->inputDelayInMilliseconds, 20);
    // Ten touches are listed and one of them is "stationary", which leaves nine.
    EXPECT_EQ(stats->played, 9u) << "a resting finger gives the input nothing";
    const ScoreManager& s = *ScoreManager::Instance;
    // Two for the chord at 1.0, then one each for 1.5 and 1.6.
    EXPECT_EQ(s.totalHits, 4);
    for (double e : s.inaccuracy) EXPECT_LT(e, 1e-6) << "judged at the touch's own moment";
}

// A replay whose touches run past the end of the song is of some other song.
TEST(Replay, ATouchPastTheSongsEndIsRefusedWhenTheSongIsKnown) {
    Replay replay;
    // The song lasts six seconds, so the second touch, index 1, lies outside it. The first is in
    // range, which shows that the message names the right one.
    replay.touches = {{1.0, 0, 0, 0, ReplayPhase::Began}, {9.5, 0, 0, 0, ReplayPhase::Ended}};
    SongScene playback;
    auto stats = ReplayPlayer::Attach(playback.hw.world(), replay, false);
    ASSERT_TRUE(playback.hw.StepUntil([&] { return stats->over; }, 5));
    EXPECT_NE(stats->error.find("touch 1: t 9.5"), std::string::npos) << stats->error;
    EXPECT_NE(stats->error.find("past the end of the song"), std::string::npos) << stats->error;
    EXPECT_TRUE(SongManager::GameIsPaused) << "the song never started";
    // A refused replay asks the game to quit even though Attach was given false here.
    EXPECT_TRUE(playback.hw.world().quitRequested);
}

// Cut short after the pause button: headless, the run ends instead of standing still for ever.
TEST(Replay, AReplayThatLeavesTheSongPausedEndsTheRun) {
    // One press at (440, 840), near the top right corner of the canvas, puts the song on pause,
    // and no later touch presses resume.
    const std::string text = R"({"levelId": 0, "inputDelayInMilliseconds": 0, "touches": [
        [1.01, 0, 440, 840, "began"], [1.03, 0, 440, 840, "ended"]]})";
    std::string error;
    const auto replay = ReadReplayJson(text, &error);
    ASSERT_TRUE(replay) << error;
    SongScene playback;
    auto stats = ReplayPlayer::Attach(playback.hw.world(), *replay, true);
    // Waits for the quit request itself, as the song can no longer reach its end.
    ASSERT_TRUE(playback.hw.StepUntil([&] { return playback.hw.world().quitRequested; }, 10));
    EXPECT_TRUE(SongManager::GameIsPaused);
    EXPECT_FALSE(SongManager::Instance->ended);
    EXPECT_EQ(stats->error, "") << "a replay cut short is no damaged file";
}

// Wraps the text in an otherwise valid replay, so that only the touches can be at fault. The text
// may hold several entries separated by commas.
std::string Touches(const std::string& touch) {
    return R"({"levelId": 1, "inputDelayInMilliseconds": 0, "touches": [)" + touch + "]}";
}

TEST(ReplayFile, ADamagedReplayIsRefusedWithWhatIsWrong) {
    // These brackets are never closed, yet the depth is what gets reported, so it is checked
    // before the text is found incomplete. A valid replay nests three deep (object, list, touch);
    // a list in place of the phase makes a fourth level and gets the same message.
    std::string deep(40, '[');
    // `message` is a part of the expected error, not the whole of it.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"{\"levelId\": 1,", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {R"({"inputDelayInMilliseconds": 0, "touches": []})", "no \"levelId\""},
        {R"({"levelId": "1", "inputDelayInMilliseconds": 0, "touches": []})",
         "\"levelId\" must be"},
        {R"({"levelId": -1, "inputDelayInMilliseconds": 0, "touches": []})", "\"levelId\" must be"},
        {R"({"levelId": 1.5, "inputDelayInMilliseconds": 0, "touches": []})",
         "\"levelId\" must be"},
        {R"({"levelId": 1, "touches": []})", "no \"inputDelayInMilliseconds\""},
        {R"({"levelId": 1, "inputDelayInMilliseconds": 5000, "touches": []})",
         "\"inputDelayInMilliseconds\" must be a whole number from -1000 to 1000"},
        {R"({"levelId": 1, "inputDelayInMilliseconds": 0})", "no \"touches\""},
        {R"({"levelId": 1, "inputDelayInMilliseconds": 0, "touches": {}})",
         "\"touches\" must be a list"},
        {R"({"version": 2, "levelId": 1, "inputDelayInMilliseconds": 0, "touches": []})",
         "newer game"},
        {Touches(R"([1, 0, 0, 0])"), "touch 0: expected [t, finger, x, y, phase]"},
        {Touches(R"([1, 0, 0, 0, "began"], 7)"), "touch 1: expected [t, finger, x, y, phase]"},
        {Touches(R"(["1", 0, 0, 0, "began"])"), "touch 0: t must be a number of seconds"},
        {Touches(R"([-0.5, 0, 0, 0, "began"])"), "touch 0: t must be"},
        {Touches(R"([1e400, 0, 0, 0, "began"])"), "number overflow parsing '1e400'"},
        {Touches(R"([4000, 0, 0, 0, "began"])"), "touch 0: t must be"},
        {Touches(R"([1, 10000, 0, 0, "began"])"),
         "touch 0: the finger must be a whole number from 0 to 9999"},
        {Touches(R"([1, -1, 0, 0, "began"])"), "the finger must be"},
        {Touches(R"([1, 0.5, 0, 0, "began"])"), "the finger must be"},
        {Touches(R"([1, 0, "x", 0, "began"])"), "x and y must be numbers"},
        {Touches(R"([1, 0, 0, 1e7, "began"])"), "too far off the canvas"},
        {Touches(R"([1, 0, 0, 0, "tapped"])"),
         "unknown phase \"tapped\" (began, moved, stationary or ended)"},
        {Touches(R"([1, 0, 0, 0, "canceled"])"), "unknown phase \"canceled\""},
        {Touches(R"([1, 0, 0, 0, 2])"), "the phase must be a text"},
        {Touches(R"([1, 0, 0, 0, ["began"]])"), "nested deeper"},
        {deep, "nested deeper"},
        {R"({"levelId": 1, "inputDelayInMilliseconds": 0, "frames": [0, 1], "touches": [[1, 0, 0, 0, "began"]]})",
         "\"frames\" must be a list with one frame per touch"},
        {R"({"levelId": 1, "inputDelayInMilliseconds": 0, "autoPauses": [[2, 5], [1, 6]], "touches": []})",
         "\"autoPauses\" must be a list of [t, frame]"},
    };
    // Similar faults can be caught at different stages: 1e400 does not fit a double and fails in
    // the JSON parser, while 4000 parses and is turned down by the range check on t. Lists that
    // parse well can still be refused, such as two frames for one touch, or automatic pauses whose
    // times run backwards from 2 to 1.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadReplayJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  said: " << error;
    }
}

TEST(ReplayFile, TheNumberOfTouchesAndTheFileSizeAreBounded) {
    std::string many;
    // The `<=` writes one touch more than the limit: 200001 of them.
    for (size_t k = 0; k <= Replay::kMostTouches; ++k) many += "[1,0,0,0,\"began\"],";
    // Drops the last comma, which would make the text invalid JSON and hide the message about the
    // count.
    many.pop_back();
    std::string error;
    EXPECT_FALSE(ReadReplayJson(Touches(many), &error));
    EXPECT_NE(error.find("more than 200000 touches"), std::string::npos) << error;

    engine::testing::TempFolder temp;
    const std::string path = temp.path() + "/big.json";
    // The padding is blanks inside an empty touch list, so the text is sound JSON and only its
    // size can be refused: the blanks alone reach the limit and the text around them goes past it.
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path) << Touches(std::string(Replay::kMostBytes, ' '));
    EXPECT_FALSE(ReadReplayFile(path, &error));
    EXPECT_NE(error.find("larger than 16777216 bytes"), std::string::npos) << error;
    EXPECT_FALSE(ReadReplayFile(temp.path() + "/none.json", &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

// The folder is named as a player names folders, relative to where the game runs.
TEST(ReplayFolder, PruningKeepsTheLastOfEachSongAndDropsTheOldestPastTheSize) {
    engine::testing::TempFolder temp;
    // The current folder belongs to the whole process, so it is remembered here and set back on
    // the last line.
    const fs::path before = fs::current_path();
    fs::current_path(temp.path());
    // A relative path with a space and a percent sign, none of which may upset listing, saving or
    // reading.
    const std::string folder = "my 100% data/Replays";
    fs::create_directories(folder);
    // Not a replay, so it must neither show up in the listing nor be pruned.
    std::ofstream(folder + "/notes.txt") << "the player's own file";

    auto replayOf = [](int levelId) {
        Replay r;
        r.levelId = levelId;
        // The slash cannot stand in a file name: "song/2" is stored as "song_2".
        r.slug = "song/" + std::to_string(levelId);
        for (int k = 0; k < 40; ++k) r.touches.push_back({k * 0.1, 0, 0, 0, ReplayPhase::Began});
        return r;
    };
    // The ids used are single digits and the touches are the same, so each of the replays comes to
    // this size and the limit can be given as a number of files.
    const uintmax_t each = ReplayToJson(replayOf(1)).size();
    // The comparisons below also fix the order of the listing: oldest first, by the number that
    // opens each name.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& f : ReplayFolder::List(folder)) out.push_back(fs::path(f.path).filename());
        return out;
    };
    std::string error;
    // Room for three: the fourth drops the oldest, which is not the last of its song.
    for (int level : {1, 2, 1, 3})
        ASSERT_NE(ReplayFolder::Save(folder, replayOf(level), 3 * each, &error), "") << error;
    // The saves are songs 1, 2, 1, 3. The fourth goes past the limit of three, and 000001 can go
    // because song 1 still has 000003.
    EXPECT_EQ(names(), (std::vector<std::string>{"000002-2-song_2.json", "000003-1-song_1.json",
                                                 "000004-3-song_3.json"}));
    // With no room at all, the last of each song still stays.
    ASSERT_NE(ReplayFolder::Save(folder, replayOf(2), 0, &error), "");
    // Saving song 2 again makes 000002 no longer the last of its song, so it is dropped. The other
    // three are each the last of theirs and stay, although the limit is 0.
    EXPECT_EQ(names(), (std::vector<std::string>{"000003-1-song_1.json", "000004-3-song_3.json",
                                                 "000005-2-song_2.json"}));
    EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
    EXPECT_TRUE(ReadReplayFile(folder + "/000005-2-song_2.json", &error)) << error;
    fs::current_path(before);
}

TEST(ReplayFolder, TheSizeComesFromTheSettings) {
    engine::testing::HeadlessWorld hw;
    // 4194304 bytes is 4 MiB.
    EXPECT_EQ(ReplayFolder::MaxBytesSetting(), 4194304u) << "a few megabytes by default";
    std::string error;
    // The value is handed over as text and comes back from MaxBytesSetting as a number.
    ASSERT_TRUE(engine::Settings::Set("replays.maxFolderBytes", "1000", &error)) << error;
    EXPECT_EQ(ReplayFolder::MaxBytesSetting(), 1000u);
    EXPECT_EQ(ReplayFolder::Path(), hw.dataDir() + "/Replays");
}

}  // namespace
