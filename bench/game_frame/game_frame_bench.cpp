// One frame of the game scene while the bot plays: the densest chart of the catalogue, and a
// synthetic chart with a note in one of the four lanes every sixteenth of a second. Frames are
// measured mid-song, between 10 s and 10 s before the end; the scene is rebuilt (untimed) when a
// run needs more frames than one song gives. Headless, so the frame's drawing is not included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/mp3/mp3_decoder.h"
#include "engine/resources.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/catalogue/level.h"
#include "game/catalogue/levels_database.h"
#include "game/play/autoplay.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/play/song_files.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSkipSeconds = 10;

// The catalogue entry with the most playable notes per second of audio.
int DensestSong(const LevelsDatabase& db) {
    int best = -1;
    double bestDensity = 0;
    for (int id = 0; id < db.levelsCount(); ++id) {
        const Menu::Game g = db.GetLevel(id);
        auto text = engine::Resources::LoadText("Levels/" + g.slug);
        Level level;
        if (g.online || !text || !ReadLevelJson(*text, level) || g.duration <= 0) continue;
        int notes = 0;
        for (int n : level.noteNumbers) notes += n == 65 || n == 67 || n == 69 || n == 71;
        if (notes / g.duration > bestDensity) {
            bestDensity = notes / g.duration;
            best = id;
        }
    }
    return best;
}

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

// A game scene with the bot playing `levelId`, stepped to kSkipSeconds of song time.
class PlayingScene {
  public:
    PlayingScene(const std::string& dataDir, int levelId) {
        if (!dataDir.empty()) engine::Paths::SetDataPath(dataDir);
        hw_.world().CreateObject("Player").AddComponent<Player>()->lastSelectedLevel = levelId;
        hw_.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw_.world().scenes);
        hw_.LoadScene("GameScene");
        Autoplay::Attach(hw_.world(), {}, false);
        hw_.StepUntil([] { return SongManager::GetAudioSourceTime() >= kSkipSeconds; }, 60);
    }
    bool NearTheEnd() const {
        const SongManager* s = SongManager::Instance;
        return !s || s->ended || s->remainingTime < kSkipSeconds;
    }
    void Frame() { hw_.Step(); }

  private:
    engine::testing::HeadlessWorld hw_;
};

void RunFrames(benchmark::State& state, const std::string& dataDir, int levelId) {
    auto scene = std::make_unique<PlayingScene>(dataDir, levelId);
    for (auto _ : state) {
        if (scene->NearTheEnd()) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<PlayingScene>(dataDir, levelId);
            state.ResumeTiming();
        }
        scene->Frame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameFrame_DensestCatalogueSong(benchmark::State& state) {
    int id = -1;
    {
        engine::testing::HeadlessWorld hw;
        LevelsDatabase db;
        if (LevelsDatabase::LoadShipped(db, nullptr)) id = DensestSong(db);
        if (id >= 0) state.SetLabel(db.GetLevel(id).slug);
    }
    if (id < 0) {
        state.SkipWithError("no shipped song");
        return;
    }
    RunFrames(state, "", id);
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
                if (!db.GetLevel(i).online && (id < 0 || db.GetLevel(i).duration > db.GetLevel(id).duration)) id = i;
        if (id >= 0) state.SetLabel(db.GetLevel(id).slug);
    }
    int64_t frames = 0;
    double songSeconds = 0;
    for (auto _ : state) {
        engine::testing::HeadlessWorld hw;
        hw.world().CreateObject("Player").AddComponent<Player>()->lastSelectedLevel = id;
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw.world().scenes);
        hw.LoadScene("GameScene");
        Autoplay::Attach(hw.world(), {}, true);
        const int64_t before = hw.world().time.frameCount;
        hw.StepUntil([&] { return hw.world().quitRequested; }, 600);
        frames += hw.world().time.frameCount - before;
        if (SongManager::Instance) songSeconds += SongManager::Instance->duration;
    }
    // Seconds of song played per second of the benchmark's time.
    state.counters["x_real_time"] = benchmark::Counter(songSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

const bool kRegistered = [] {
    engine::RegisterMp3Decoder();
    return true;
}();

}  // namespace

BENCHMARK(BM_GameFrame_DensestCatalogueSong)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrame_Synthetic16NotesPerSecond)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeSong_Longest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
