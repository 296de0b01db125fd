// The notes' touch areas in the game scene as the game builds it, played by hand-written replays:
// fingers on the lane centres at the hit line, early or late by a set amount, with or without a
// calibrated input delay.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "game/play/replay.h"
#include "game/play/replay_player.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/song_files.h"

namespace {

constexpr float kLaneX[4] = {-405, -135, 135, 405};
constexpr float kHitY = -400;  // the hit line, canvas units
constexpr int kLaneNote[4] = {65, 67, 69, 71};

struct Entry {
    int number;
    double time;  // seconds
};

struct Played {
    int hits = 0, misses = 0;
    std::vector<double> early, late;  // the hits' errors, seconds, signed
};

// A one-song catalogue of `chart` and a replay that taps every note of it on its lane's centre at
// the hit line, `lateSeconds` after its time (early when negative), judged with `delayMs`.
Played Play(const std::vector<Entry>& chart, double seconds, double lateSeconds, int delayMs) {
    engine::testing::HeadlessWorld hw;
    const std::string assets = hw.tempDir() + "/assets";
    engine::Paths::SetDataPath(assets);
    WriteOneSongCatalogue(assets, "taps", seconds, 2);
    Level level;
    level.slug = "taps";
    Replay replay;
    replay.inputDelayInMilliseconds = delayMs;
    int finger = 0;
    for (const Entry& e : chart) {
        level.noteNumbers.push_back(e.number);
        level.timeStamps.push_back(e.time);
        level.lengths.push_back(0);
        const int lane = (e.number - 65) / 2;
        const double t = e.time + lateSeconds;
        replay.touches.push_back({t, finger, kLaneX[lane], kHitY, ReplayPhase::Began});
        replay.touches.push_back({t + 0.03, finger, kLaneX[lane], kHitY, ReplayPhase::Ended});
        finger = (finger + 1) % 100;
    }
    // The replay plays its touches in order: by time, a lift before a landing at the same time.
    std::stable_sort(replay.touches.begin(), replay.touches.end(),
                     [](const ReplayTouch& a, const ReplayTouch& b) { return a.t < b.t; });
    WriteSong(assets, level, seconds);
    hw.world().CreateObject("Player").AddComponent<Player>();
    hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
    scenes::RegisterScenes(hw.world().scenes);
    hw.LoadScene("GameScene");
    hw.Step();
    auto stats = ReplayPlayer::Attach(hw.world(), replay, false);
    EXPECT_TRUE(hw.StepUntil([&] { return stats->over; }, seconds + 10));
    EXPECT_EQ(stats->error, "");
    const ScoreManager& s = *ScoreManager::Instance;
    return {s.totalHits, ScoreManager::totalMiss, s.backward, s.forward};
}

// Notes in turn across the four lanes, half a second apart: two seconds between notes of a lane.
std::vector<Entry> Spread(int count) {
    std::vector<Entry> chart;
    for (int i = 0; i < count; ++i) chart.push_back({kLaneNote[i % 4], 1.0 + 0.5 * i});
    return chart;
}

void ExpectEveryNoteHitAt(const Played& p, size_t notes, double error, const std::string& what) {
    EXPECT_EQ(p.hits, static_cast<int>(notes)) << what;
    EXPECT_EQ(p.misses, 0) << what;
    // An on-time hit's error may come out a rounding below zero, among the early ones.
    std::vector<double> errors = error < 0 ? p.early : p.late;
    if (error == 0) errors.insert(errors.end(), p.early.begin(), p.early.end());
    ASSERT_EQ(errors.size(), notes) << what;
    for (double e : errors) EXPECT_NEAR(e, error, 1e-6) << what;
}

// A finger up to a tenth of a second off the note's time at the hit line still lands on it; with
// a calibrated delay the player's late taps land as well as on-time taps land without one.
TEST(TouchArea, TapsUpToATenthOfASecondOffTheHitLineHit) {
    const auto chart = Spread(8);
    struct Case {
        int offsetMs;  // how late the finger comes, before the delay
        int delayMs;
    } cases[] = {{-100, 0}, {-60, 0},   {0, 0},    {60, 0},     {100, 0},
                 {0, 100},  {-60, 100}, {60, 100}, {-100, 100}, {100, 100}};
    for (const Case& c : cases) {
        const double late = (c.offsetMs + c.delayMs) / 1000.0;
        const Played p = Play(chart, 6, late, c.delayMs);
        ExpectEveryNoteHitAt(
            p, chart.size(), c.offsetMs / 1000.0,
            std::to_string(c.offsetMs) + " ms off, delay " + std::to_string(c.delayMs) + " ms");
    }
}

// Where two notes of a lane are close, their touch areas overlap; tapping both, each near its own
// time, judges each.
TEST(TouchArea, EachTapOfACloseSameLanePairJudgesItsOwnNote) {
    std::vector<Entry> pairs;
    for (int lane = 0; lane < 4; ++lane) {
        const double at = 1.0 + lane;
        pairs.push_back({kLaneNote[lane], at});
        pairs.push_back({kLaneNote[lane], at + 0.12});
    }
    for (const int offsetMs : {-50, -25, 0, 25, 50}) {
        const Played p = Play(pairs, 6, offsetMs / 1000.0, 0);
        ExpectEveryNoteHitAt(p, pairs.size(), offsetMs / 1000.0,
                             "0.12 s apart, " + std::to_string(offsetMs) + " ms off");
    }
}

// A tap late by more than half the gap to the next note of its lane is nearer the next one, yet
// it is meant for the note it is late for: the note due first takes it, and the next tap, as late,
// takes the next note. Henna's closest notes of a lane are 0.19 s apart.
TEST(TouchArea, ATapLatePastHalfTheGapJudgesTheNoteDueFirst) {
    std::vector<Entry> pairs;
    for (int lane = 0; lane < 4; ++lane) {
        const double at = 1.0 + lane;
        pairs.push_back({kLaneNote[lane], at});
        pairs.push_back({kLaneNote[lane], at + 0.19});
    }
    for (const int offsetMs : {-100, -90, 90, 100}) {
        const Played p = Play(pairs, 6, offsetMs / 1000.0, 0);
        ExpectEveryNoteHitAt(p, pairs.size(), offsetMs / 1000.0,
                             "0.19 s apart, " + std::to_string(offsetMs) + " ms off");
    }
}

// The densest chart we ship, henna, played where its notes of one lane come closest: every note
// from a second before the first such pair to a second after the last, tapped on time and a
// little off.
TEST(TouchArea, TheDensestShippedChartsClosestPairsAreEachJudgedApart) {
    std::ifstream in(std::string(ZARVELLO_ASSETS_DIR) + "/Resources/Levels/henna.json");
    const auto json = nlohmann::json::parse(in);
    std::vector<Entry> notes;
    for (size_t i = 0; i < json["noteNumbers"].size(); ++i) {
        const int n = json["noteNumbers"][i];
        if (n == 65 || n == 67 || n == 69 || n == 71)
            notes.push_back({n, json["timeStamps"][i].get<double>()});
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    double closest = 1e9;
    std::vector<double> pairStarts;
    for (size_t i = 0; i < notes.size(); ++i)
        for (size_t j = i + 1; j < notes.size(); ++j)
            if (notes[j].number == notes[i].number) {
                const double gap = notes[j].time - notes[i].time;
                if (gap < closest - 1e-3) pairStarts.clear();
                if (gap < closest + 1e-3) pairStarts.push_back(notes[i].time);
                closest = std::min(closest, gap);
                break;
            }
    ASSERT_LT(closest, 0.2);
    ASSERT_GE(pairStarts.size(), 2u);
    // The stretch of the first few pairs, moved to start a second into the song.
    const double from = pairStarts.front() - 1.0,
                 to = pairStarts.at(std::min<size_t>(4, pairStarts.size() - 1)) + 1.0;
    std::vector<Entry> stretch;
    for (const Entry& e : notes)
        if (e.time >= from && e.time <= to) stretch.push_back({e.number, e.time - from + 1.0});
    // Three notes at once would need three fingers, which judge nothing.
    for (size_t i = 2; i < stretch.size(); ++i)
        ASSERT_FALSE(stretch[i].time - stretch[i - 2].time < 1e-6) << stretch[i].time;
    const double seconds = stretch.back().time + 2.0;
    for (const int offsetMs : {-40, 0, 40}) {
        const Played p = Play(stretch, seconds, offsetMs / 1000.0, 0);
        ExpectEveryNoteHitAt(p, stretch.size(), offsetMs / 1000.0,
                             "henna, pairs " + std::to_string(closest) + " s apart, " +
                                 std::to_string(offsetMs) + " ms off");
    }
}

}  // namespace
