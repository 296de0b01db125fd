// The intro scene's build, split by part, as a launch of the game meets it for a player who has
// been through the tutorial: each iteration runs in a fresh process (forked), so the sound
// effects, the fonts and the measured text widths are made there for the first time, as in a
// game just started; the player's data and the cache folder are kept from one iteration to the
// next, as they are from one launch to the next. The display is the offscreen picture the game
// draws headless, with the fonts' measure the window uses.
// Counters, in ms: `sounds_ms` (the panels' sound effects made or read), `measure_ms` (texts'
// widths measured to break their lines during the build), `build_ms` (the whole scene build, the
// two above included, the sounds made before it), `frame_ms` (the first frame: its update and
// drawing, and `frame_measure_ms` of measuring in it).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/common/in_child.h"
#include "engine/backend/display.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text_metrics.h"
#include "engine/world.h"
#include "game/profile/player.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Split {
    double sounds = 0, measure = 0, build = 0, frame = 0, frameMeasure = 0;  // ms
    bool ok = false;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Split SaveReturningPlayer(const std::string& dataDir) {
    engine::testing::HeadlessWorld hw;
    engine::Paths::SetPersistentDataPath(dataDir);
    auto* player = hw.world().CreateObject("Player").AddComponent<Player>();
    player->firstTime = false;
    Split s;
    s.ok = player->SavePlayerData();
    return s;
}

Split BuildIntro(const std::string& dataDir, const std::string& cacheDir) {
    Split s;
    engine::testing::HeadlessWorld hw;
    engine::Paths::SetPersistentDataPath(dataDir);
    engine::Paths::SetTemporaryCachePath(cacheDir);
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
    if (!display) return s;
    display->Attach(hw.world());
    scenes::RegisterScenes(hw.world().scenes);
    double measured = 0;
    if (auto measure = engine::TextMetrics::lineWidth) {
        engine::TextMetrics::lineWidth = [measure, &measured](std::string_view line, float size,
                                                              bool bold) {
            const auto start = Clock::now();
            const float width = measure(line, size, bold);
            measured += Ms(Clock::now() - start);
            return width;
        };
    }
    const auto start = Clock::now();
    scenes::pieces::SwishSound();
    scenes::pieces::BellSound();
    scenes::pieces::TickSound();
    scenes::pieces::DrumSound();
    const auto soundsMade = Clock::now();
    hw.LoadScene("IntroScene");
    const auto built = Clock::now();
    s.measure = measured;
    display->Prefetch();
    hw.Step();
    display->Draw();
    s.sounds = Ms(soundsMade - start);
    s.build = Ms(built - start);
    s.frame = Ms(Clock::now() - built);
    s.frameMeasure = measured - s.measure;
    s.ok = true;
    display->Detach();
    return s;
}

void BM_IntroSceneBuild(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("zarvello-intro-build-" + std::to_string(getpid())))
                                .string();
    const std::string dataDir = dir + "/data", cacheDir = dir + "/cache";
    std::filesystem::create_directories(dataDir);
    std::filesystem::create_directories(cacheDir);
    if (!bench::InChild([&] { return SaveReturningPlayer(dataDir); }).result.ok)
        return state.SkipWithError("the player could not be saved");
    Split sum;
    for (auto _ : state) {
        const Split s = bench::InChild([&] { return BuildIntro(dataDir, cacheDir); }).result;
        if (!s.ok) return state.SkipWithError("the intro scene could not be built");
        state.SetIterationTime(s.build / 1000);
        sum.sounds += s.sounds;
        sum.measure += s.measure;
        sum.build += s.build;
        sum.frame += s.frame;
        sum.frameMeasure += s.frameMeasure;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sounds_ms"] = sum.sounds / n;
    state.counters["measure_ms"] = sum.measure / n;
    state.counters["build_ms"] = sum.build / n;
    state.counters["frame_ms"] = sum.frame / n;
    state.counters["frame_measure_ms"] = sum.frameMeasure / n;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_IntroSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
