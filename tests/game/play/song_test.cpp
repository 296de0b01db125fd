/*
 * Runs songs frame by frame in a headless world and checks how a song loads, counts down, starts,
 * pauses and ends. PlayRig loads a small chart when it is built, Start presses the start button,
 * and the tests then step to a song time and read SongManager, ScoreManager and the Player. The
 * profile is filled in before Start, because starting already changes its counters and the end of
 * the song folds the result into it and saves it. The last tests bypass the JSON chart and read
 * notes from a MIDI file into the same lanes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "engine/storage/paths.h"
#include "game/play/lane.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_data.h"
#include "game/profile/save_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

// False means either hidden or not found, so a test that needs to know an object is gone looks it
// up with Find itself.
bool Shown(PlayRig& rig, const char* path) {
    engine::GameObject* o = rig.hw().world().Find(path);
    return o && o->activeSelf();
}

TEST(Countdown, MarkersAmongTheFirstFourEntriesShowOneTextPerFrame) {
    // The entries are note number and time. Number 60 is a countdown marker at positions 0 to 3 of
    // the list, so the first three count and the one at position 4 does not, although its time of
    // 1.0 is earlier than that of the note before it.
    PlayRig rig({{60, 0.0}, {60, 0.5}, {60, 0.5}, {65, 2.0}, {60, 1.0}});
    EXPECT_EQ(rig.song().counterTimeStamps, (std::vector<double>{0.0, 0.5, 0.5}));
    rig.hw().Step(5);
    EXPECT_FALSE(Shown(rig, "Canvas/Count0")) << "nothing before the start button";
    rig.Start();
    EXPECT_TRUE(Shown(rig, "Canvas/Count0")) << "a marker at 0 shows in the first running frame";
    rig.StepToSongTime(0.5);
    EXPECT_TRUE(Shown(rig, "Canvas/Count1"));
    EXPECT_FALSE(Shown(rig, "Canvas/Count2")) << "two markers in one frame show on two frames";
    rig.hw().Step();
    EXPECT_TRUE(Shown(rig, "Canvas/Count2"));
    // Well past the fifth entry's time of 1.0, so its text would have come up by now if it
    // counted.
    rig.StepToSongTime(1.5);
    EXPECT_FALSE(Shown(rig, "Canvas/Count3")) << "a marker at position 4 is no countdown";
}

TEST(SongStart, TheStartButtonRunsTheSongAndCountsTheGame) {
    PlayRig rig({{65, 1.0}});
    Player& p = *Player::instance;
    // One counter starts at its limit and the other below it, so the same start leaves the first
    // at 8 and takes the second from 3 to 4.
    p.gameNum = 8;
    p.gameNumAcuracy = 3;
    EXPECT_TRUE(Shown(rig, "Canvas/StartPanel"));
    rig.Start();
    EXPECT_FALSE(SongManager::GameIsPaused);
    EXPECT_TRUE(Shown(rig, "Canvas/PauseButton"));
    EXPECT_EQ(rig.hw().world().Find("Canvas/StartPanel"), nullptr) << "the start panel is gone";
    EXPECT_EQ(p.started, 1);
    EXPECT_EQ(p.gameNum, 8) << "stops at 8";
    EXPECT_EQ(p.gameNumAcuracy, 4);
    EXPECT_FLOAT_EQ(rig.song().progressFill->fillAmount, 0.01f) << "the bar rises at once";
    // The bar gains 0.01 per hundredth of the song on top of the 0.01 it starts with, so ten full
    // steps make 0.11. The extra half step keeps the check away from the moment the bar moves.
    rig.hw().StepSeconds(rig.song().duration / 100 * 10.5);
    EXPECT_NEAR(rig.song().progressFill->fillAmount, 0.11f, 1e-4);
}

TEST(SongEnd, PauseDelaysTheEndByItsLength) {
    PlayRig rig({{65, 1.0}}, 2.0);
    rig.Start();
    rig.hw().StepSeconds(1.0);
    rig.song().OnPauseGameButton();
    rig.hw().StepSeconds(1.5);
    rig.song().OnResumeGameButton();
    // The song has now run 1.0 + 0.9 = 1.9 of its 2 seconds, though 3.4 have passed with the
    // pause. The next 0.2 s take it over the end.
    rig.hw().StepSeconds(0.9);
    EXPECT_FALSE(rig.song().ended);
    rig.hw().StepSeconds(0.2);
    EXPECT_TRUE(rig.song().ended);
    EXPECT_TRUE(SongManager::GameIsPaused);
    EXPECT_TRUE(Shown(rig, "Canvas/EndPopup"));
    EXPECT_FALSE(Shown(rig, "Canvas/PauseButton"));
    EXPECT_EQ(rig.song().audioSource->clip(), nullptr) << "the clip is removed";
}

TEST(SongEnd, RemainingTimeReachingExactlyZeroEndsTheSong) {
    PlayRig rig({{65, 1.0}});
    rig.Start();
    rig.song().remainingTime = 1.0 / 60;  // a frame's worth: the next frame takes it to 0
    rig.hw().Step();
    EXPECT_TRUE(rig.song().ended);
}

// Two hits (one early, one late) and a miss over a 3-second song, folded into a profile that has
// already finished one song.
TEST(SongEnd, TheSongIsFoldedIntoTheProfileAndSaved) {
    PlayRig rig({{65, 1.0}, {67, 1.5}, {69, 2.0}}, 3.0, Menu::LevelDifficulty::Hard);
    Player& p = *Player::instance;
    // With one finished song already in the profile, the new song has to be averaged in rather
    // than just copied. The other fields start above zero so that adding can be told from
    // overwriting.
    p.ended = 1;
    p.adFree = 2;
    p.bpm = 100;
    p.accuracy = 0.2;
    p.all = 10;
    p.score = 7;
    p.duration = 60;
    rig.Start();
    rig.StepToSongTime(0.95);
    // The finger comes down shortly before the note at 1.0 and gets one frame to be seen before it
    // is lifted. The note at 2.0 is never touched and becomes the miss.
    rig.hw().BeginTouch(0, {PlayRig::kLaneX[0], -400});
    rig.hw().Step();
    rig.hw().EndTouch(0);
    rig.StepToSongTime(1.45);
    rig.hw().BeginTouch(1, {PlayRig::kLaneX[1], -400});
    rig.hw().Step();
    rig.hw().EndTouch(1);
    ASSERT_EQ(rig.score().totalHits, 2);
    rig.hw().StepUntil([&] { return rig.song().ended; }, 5);
    ASSERT_TRUE(rig.song().ended);
    ScoreManager& s = rig.score();
    EXPECT_EQ(ScoreManager::totalMiss, 1);
    EXPECT_EQ(p.ended, 2);
    EXPECT_EQ(p.adFree, 1);
    EXPECT_EQ(p.combo, s.bestComboScore);
    EXPECT_EQ(p.combo, 2);
    // 10 notes from before plus the 3 of this chart, hits and misses alike; the score below grows
    // only by the 2 hits, from 7 to 9.
    EXPECT_EQ(p.all, 13);
    EXPECT_FLOAT_EQ(p.duration, 63);
    // The mean over two finished songs: (100 * 1 + 120) / 2.
    EXPECT_FLOAT_EQ(p.bpm, 110);
    EXPECT_EQ(p.score, 9);
    EXPECT_DOUBLE_EQ(p.accuracy, (0.2 + s.inacurateScore) / 2);
    // Read back from disk, so the checks below hold for the saved file and not only for the Player
    // in memory.
    const std::optional<PlayerData> saved = SaveManager::LoadPlayerData();
    ASSERT_TRUE(saved) << "the profile is saved at the end";
    EXPECT_EQ(saved->ended, 2);
    EXPECT_EQ(saved->score, 9);
    EXPECT_EQ(saved->started, 1);
    EXPECT_FLOAT_EQ(saved->bpm, 110);
}

// A veteran's counters are at the largest int32: a coin and a finished song leave them there.
TEST(SongEnd, AVeteransCountersStayAtTheLargestInt32) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    PlayRig rig({{65, 0.5}, {67, 0.6}}, 1.0, Menu::LevelDifficulty::Hard);
    Player& p = *Player::instance;
    // Set before Start, which counts started up by one. A plain increment of any of these would
    // overflow the int32.
    p.coins = p.started = p.ended = p.all = p.score = kMax;
    p.bpm = 100;
    p.accuracy = 0.1;
    rig.Start();
    // The score calls are made directly instead of by touches, to give the coin counter, the score
    // and the accuracy something to add.
    ScoreManager::CoinHit();
    ScoreManager::Hit(0);
    ScoreManager::Inacurate(0.02);
    rig.hw().StepUntil([&] { return rig.song().ended; }, 3);
    ASSERT_TRUE(rig.song().ended);
    for (const int32_t counter : {p.coins, p.started, p.ended, p.all, p.score})
        EXPECT_EQ(counter, kMax);
    // Weighed against some two thousand million songs, this one at 120 shifts the mean of 100 by
    // about 20 / 2147483647.
    EXPECT_NEAR(p.bpm, 100, 0.01) << "one more song hardly moves the mean";
    EXPECT_NEAR(p.accuracy, 0.1, 1e-6);
    const std::optional<PlayerData> saved = SaveManager::LoadPlayerData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coins, kMax);
    EXPECT_EQ(saved->ended, kMax);
}

TEST(SongEnd, ATrainingSongLeavesTheStatisticsButStillSavesAndShowsTheEnd) {
    PlayRig rig({{65, 0.5}}, 1.0, Menu::LevelDifficulty::Training);
    Player& p = *Player::instance;
    p.adFree = 0;
    rig.Start();
    rig.hw().StepUntil([&] { return rig.song().ended; }, 3);
    // The new profile's zeros must still be there: a training song is neither counted as finished
    // nor averaged in.
    EXPECT_EQ(p.ended, 0);
    EXPECT_EQ(p.all, 0);
    EXPECT_EQ(p.adFree, 0);
    EXPECT_FLOAT_EQ(p.bpm, 0);
    EXPECT_TRUE(Shown(rig, "Canvas/EndPopup"));
    EXPECT_TRUE(std::filesystem::exists(engine::Paths::persistentDataPath() + "/Player.ZVDATA"));
}

TEST(SongEnd, TheFirstCountedSongGivesTheProfileItsBpmAndAccuracy) {
    PlayRig rig({{65, 1.5}}, 2.0);
    rig.Start();
    rig.StepToSongTime(1.45);
    rig.hw().BeginTouch(0, {PlayRig::kLaneX[0], -400});
    rig.hw().StepUntil([&] { return rig.song().ended; }, 3);
    // With no finished song before it there is no old mean to weigh in, so the song's own 120 is
    // taken and not (0 + 120) / 2 = 60.
    EXPECT_FLOAT_EQ(Player::instance->bpm, 120);
    EXPECT_DOUBLE_EQ(Player::instance->accuracy, rig.score().inacurateScore);
    EXPECT_GT(rig.score().inacurateScore, 0);
}

TEST(SongLoading, AMissingChartOrAudioLeavesTheSongUnstartable) {
    engine::testing::HeadlessWorld* world = nullptr;
    PlayRig rig({{65, 1.0}});
    world = &rig.hw();
    // A second controller for a song whose files are not there.
    std::filesystem::remove(engine::Paths::dataPath() + "/Resources/Levels/rig.json");
    SongManager& song = rig.song();
    // The rig's own SongManager is set back by hand so that Start can run on it a second time.
    // loaded is set to true first, so finding it false afterwards shows that Start cleared it.
    song.loaded = true;
    song.count = 0;
    song.lanes.clear();
    song.startGamePanel = nullptr;
    song.Start();
    EXPECT_FALSE(song.loaded);
    EXPECT_TRUE(world->log().ContainsError("Levels/rig"));
}

// A MIDI file of one track: 120 bpm, 480 ticks per quarter, note-ons and note-offs.
std::string MidiBytes(const std::vector<std::array<int, 3>>& notes) {  // number, start, ticks
    // Each note becomes two of these, a note-on at its start and a note-off at start + ticks.
    struct Event {
        int tick, status, number, velocity;
    };
    std::vector<Event> events;
    for (auto& [n, start, ticks] : notes) {
        events.push_back({start, 0x90, n, 100});
        events.push_back({start + ticks, 0x80, n, 0});
    }
    // A track stores the time since the event before it, which cannot be negative, so the events
    // must be in time order. The stable sort keeps the listed order at equal ticks: below, the 65
    // that ends at 1920 is switched off before the 60 that starts there.
    std::stable_sort(events.begin(), events.end(),
                     [](auto& a, auto& b) { return a.tick < b.tick; });
    std::string track;
    int last = 0;
    for (auto& e : events) {
        int delta = e.tick - last;
        last = e.tick;
        // A variable-length number: seven bits per byte, highest group first, with the top bit set
        // on each byte but the last. 480 is 3 * 128 + 96, so it becomes 0x83 0x60, and a delta of
        // 0 is still one byte.
        std::string vlq(1, static_cast<char>(delta & 0x7F));
        while (delta >>= 7) vlq.insert(vlq.begin(), static_cast<char>(0x80 | (delta & 0x7F)));
        track += vlq;
        track += {static_cast<char>(e.status), static_cast<char>(e.number),
                  static_cast<char>(e.velocity)};
    }
    // The end-of-track event after a delta of 0. The length is given because the text starts with
    // a zero byte, which would otherwise end it at once.
    track += std::string("\x00\xFF\x2F\x00", 4);
    // MIDI stores its numbers with the highest byte first, whatever the machine's own order.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The six header bytes are format 0, one track and 0x01E0 = 480 ticks per quarter. There is no
    // tempo event, so the MIDI default of 120 bpm applies.
    return std::string("MThd") + be32(6) + std::string("\x00\x00\x00\x01\x01\xE0", 6) + "MTrk" +
           be32(static_cast<uint32_t>(track.size())) + track;
}

TEST(DirectMidiLoading, LanesTakeTheirNotesWithIdsCountedWithinTheLane) {
    // An empty chart, so whatever the lanes hold afterwards came from the MIDI file.
    PlayRig rig({});
    const std::string dir = rig.hw().tempDir() + "/streaming";
    std::filesystem::create_directories(dir);
    engine::Paths::SetStreamingAssetsPath(dir);
    // 480 ticks = 0.5 s at 120 bpm.
    std::ofstream(dir + "/rig.midi", std::ios::binary) << MidiBytes({{60, 0, 240},
                                                                     {65, 480, 240},
                                                                     {67, 960, 120},
                                                                     {65, 1440, 480},
                                                                     {60, 1920, 240},
                                                                     {50, 2400, 240}});
    rig.song().ReadFromFile();
    Lane& lane0 = rig.lane(0);
    EXPECT_EQ(lane0.timeStamps, (std::vector<double>{0.5, 1.5}));
    // Lengths are ten times the seconds: 240 ticks are 0.25 s and give 2.5, and 480 ticks are 0.5
    // s and give 5.0.
    EXPECT_EQ(lane0.lengths, (std::vector<double>{2.5, 5.0}));
    EXPECT_EQ(lane0.noteIDs, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(rig.lane(1).noteIDs, (std::vector<int32_t>{0}));
    EXPECT_TRUE(lane0.coinTimeStamps.empty());
    EXPECT_EQ(rig.song().count, 6) << "every note of the file";
    // Unlike in a JSON chart, a 60 counts as a marker wherever it stands: the second is the fifth
    // note of the file, at 1920 ticks = 2.0 s.
    EXPECT_EQ(rig.song().counterTimeStamps, (std::vector<double>{0.0, 2.0}));
}

TEST(DirectMidiLoading, AFailedRequestIsLoggedAndLeavesTheLanesEmpty) {
    PlayRig rig({});
    engine::Paths::SetStreamingAssetsPath(rig.hw().tempDir() + "/nowhere");
    rig.song().StartCoroutine(rig.song().ReadFromWebsite());
    // The request runs on the web worker's thread, in real time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The sleep gives the worker real time to answer and the step lets the coroutine see the
    // answer. The deadline of 5 seconds keeps a request that never finishes from hanging the test.
    while (rig.song().runningRoutines() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rig.hw().Step();
    }
    EXPECT_TRUE(rig.hw().log().ContainsError("rig.midi"));
    EXPECT_TRUE(rig.lane(0).timeStamps.empty());
}

}  // namespace
