// Whole runs of the game as a script runs it, headless: the intro for one simulated second, with
// and without a screenshot of its last frame (the picture drawn in software, encoded and saved),
// and the same for the game scene on a song. The time of the run with the screenshot over the one
// without is what a screenshot costs a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/quiet_process.h"

namespace {

namespace fs = std::filesystem;

// Runs the game with `args` to its end; false when it could not start or failed.
bool RunGame(std::vector<std::string> args) {
    args.insert(args.begin(), ZARVELLO_GAME);
    return bench::RunQuietly(args).exitCode == 0;
}

void Run(benchmark::State& state, std::vector<std::string> args, const char* seconds) {
    const fs::path dir = fs::temp_directory_path() / "zarvello-bench-screenshot-run";
    fs::create_directories(dir);
    args.insert(args.end(),
                {"--headless", "--data-dir", (dir / "data").string(), "--seconds", seconds});
    if (state.range(0))
        args.insert(args.end(), {"--screenshot", (dir / "shot.png").string(), "--at", seconds});
    for (auto _ : state)
        if (!RunGame(args)) {
            state.SkipWithError("the game failed");
            break;
        }
    state.SetLabel(state.range(0) ? "with --screenshot" : "without");
    fs::remove_all(dir);
}

void BM_IntroRun(benchmark::State& state) { Run(state, {}, "1"); }
void BM_GameSceneRun(benchmark::State& state) {
    Run(state, {"--scene", "GameScene", "--song", "0", "--autoplay"}, "3");
}

}  // namespace

BENCHMARK(BM_IntroRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);
BENCHMARK(BM_GameSceneRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
