// Whole runs of the game as a script runs it, headless: the intro for one simulated second, with
// and without a screenshot of its last frame (the picture drawn in software, encoded and saved),
// and the same for the game scene on a song. The time of the run with the screenshot over the one
// without is what a screenshot costs a run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game with `args` to its end; false when it could not start or failed.
bool RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string exe = ZARVELLO_GAME;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
