// One frame of the game scene while the bot plays: the densest chart of the catalogue, and a
// synthetic chart with a note in one of the four lanes every sixteenth of a second. Frames are
// measured mid-song, between 10 s and 10 s before the end; the scene is rebuilt (untimed) when a
// run needs more frames than one song gives. Headless, so the frame's drawing is not included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/common/playing_scene.h"
#include "engine/mp3/mp3_decoder.h"
#include "tests/game/play/song_files.h"

namespace {

namespace fs = std::filesystem;

// A 60-second song whose chart cycles through the four lanes at 16 notes per second.
void WriteSyntheticSong(const std::string& dataDir) {
    WriteOneSongCatalogue(dataDir, "dense", 60, 5);
    Level level;
    level.slug = "dense";
    for (int i = 0; i < 16 * 58; ++i) {
        level.noteNumbers.push_back(65 + 2 * (i % 4));
        level.timeStamps.push_back(1.0 + i / 16.0);
        level.lengths.push_back(0);
    }
    WriteSong(dataDir, level, 60);
}

void RunFrames(benchmark::State& state, const std::string& dataDir, int levelId) {
    bench::RunMidSong(
        state,
        [&] {
            auto scene = std::make_unique<bench::PlayingScene>(levelId, dataDir);
            scene->Start();
            return scene;
        },
        [](bench::PlayingScene& scene) { scene.hw().Step(); });
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameFrame_DensestCatalogueSong(benchmark::State& state) {
    const int id = bench::DensestShippedSong(state);
    if (id >= 0) RunFrames(state, "", id);
}

void BM_GameFrame_Synthetic16NotesPerSecond(benchmark::State& state) {
    const std::string dir = fs::temp_directory_path() / "zarvello-bench-game-frame";
    WriteSyntheticSong(dir);
    RunFrames(state, dir, 0);
    fs::remove_all(dir);
}

// A whole song from the start button to the end-of-song popup, as `--headless --autoplay` plays it.
void BM_WholeSong_Longest(benchmark::State& state) {
    int id = -1;
    {
        engine::testing::HeadlessWorld hw;
        LevelsDatabase db;
        if (LevelsDatabase::LoadShipped(db, nullptr))
            for (int i = 0; i < db.levelsCount(); ++i)
                if (!db.GetLevel(i).online &&
                    (id < 0 || db.GetLevel(i).duration > db.GetLevel(id).duration))
                    id = i;
        if (id >= 0) state.SetLabel(db.GetLevel(id).slug);
    }
    int64_t frames = 0;
    double songSeconds = 0;
    for (auto _ : state) {
        bench::PlayingScene scene(id);
        engine::testing::HeadlessWorld& hw = scene.hw();
        hw.LoadScene("GameScene");
        Autoplay::Attach(hw.world(), {}, true);
        const int64_t before = hw.world().time.frameCount;
        hw.StepUntil([&] { return hw.world().quitRequested; }, 600);
        frames += hw.world().time.frameCount - before;
        if (SongManager::Instance) songSeconds += SongManager::Instance->duration;
    }
    // Seconds of song played per second of the benchmark's time.
    state.counters["x_real_time"] = benchmark::Counter(songSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
    engine::RegisterMp3Decoder();
    return true;
}();

}  // namespace

BENCHMARK(BM_GameFrame_DensestCatalogueSong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame_Synthetic16NotesPerSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeSong_Longest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
