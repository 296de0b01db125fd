// From exec to the first frame shown in a window: the game (`zarvello`, its intro scene, for a
// player who has been through the tutorial) beside a bare SDL program that opens a window of the
// same size with the same flags and renderer and shows one cleared frame (bench_bare_window).
// Each iteration launches both, one after the other, and each is timed from just before its fork
// to the moment it writes that its first frame was shown (the game's "First frame of IntroScene
// shown ... (at T s on the monotonic clock)", setting "log.sceneTimes"). The update check asks a
// server of ours on 127.0.0.1 that answers with the game's own version, as a player online meets.
// Run it under a display:
//   xvfb-run -a build-release/bench/launch/bench_first_frame_launch
// Counters: `game_ms`, `bare_ms` (medians over the iterations) and `ratio` (game over bare);
// `textured_ms`, the bare program drawing one small texture in its frame as well: the floor of
// any frame with pictures on that renderer.
// ZV_LAUNCH_GAME names another build of the game to time in place of this one; ZV_LAUNCH_BEFORE
// names one to time as well, in the same iterations (a build of main before a change, say):
// `before_ms` and `before_ratio`.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/time.h"
#include "tests/engine/web/test_server.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string Game() {
    const char* other = std::getenv("ZV_LAUNCH_GAME");
    return other && *other ? other : ZARVELLO_GAME;
}

// Runs the program until it writes its first frame's line (or ends, or 30 s pass), then asks it
// to end. The milliseconds from the fork to the frame, or none.
std::optional<double> LaunchToFirstFrame(const std::vector<std::string>& command,
                                         const char* renderer, std::string* output) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const auto launched = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (renderer)
            setenv("SDL_RENDER_DRIVER", renderer, 1);
        else
            unsetenv("SDL_RENDER_DRIVER");
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    static const std::regex kShown(
        R"(First frame of \S+ shown [\d.]+ ms after its load was asked \(at ([\d.]+) s on the monotonic clock\))");
    std::string text;
    std::optional<double> ms;
    char buffer[4096];
    while (!ms) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        std::smatch m;
        if (std::regex_search(text, m, kShown)) {
            const double shownAt = std::stod(m[1].str());
            ms = (shownAt - std::chrono::duration<double>(launched.time_since_epoch()).count()) *
                 1000;
        }
    }
    kill(pid, SIGTERM);
    while (read(fds[0], buffer, sizeof buffer) > 0) {
    }
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    if (output) *output = text;
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A returning player's folders: the tutorial answered and finished once by fingers, headless.
bool MakePlayer(const std::string& dir, const std::string& settingsUrl) {
    std::string command = "'" + Game() + "' --headless --data-dir '" + dir +
                          "/data' --cache-dir '" + dir +
                          "/cache' --set update.jsonDataURL=" + settingsUrl +
                          " --seconds 4 --report '" + dir + "/player.json'";
    for (const char* tap :
         {"0,-800@0.5", "190,-300@1.2", "0,-800@1.6", "-190,-300@2.3", "0,-800@2.7", "0,-800@3.4"})
        command += std::string(" --tap ") + tap;
    command += " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void FirstFrameAfterLaunch(benchmark::State& state, const char* renderer) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return state.SkipWithError("no display: run it under xvfb-run -a");
    engine::testing::TestServer server;
    const std::string version = std::string(R"({"Version":")") + engine::Application::version() +
                                R"(","Url":"https://play.example.com/"})";
    server.routes().Get("/version.json", [&version](const httplib::Request&, httplib::Response& r) {
        r.set_content(version, "application/json");
    });
    if (!server.Start()) return state.SkipWithError("no port for the update server");
    const std::string url = server.Url("/version.json");

    char pattern[] = "/tmp/zarvello-launch-XXXXXX";
    if (!mkdtemp(pattern)) return state.SkipWithError("no temporary folder");
    const std::string dir = pattern;
    if (!MakePlayer(dir, url)) {
        fs::remove_all(dir);
        return state.SkipWithError("the tutorial could not be played through");
    }
    const std::vector<std::string> game = {Game(),
                                           "--data-dir",
                                           dir + "/data",
                                           "--cache-dir",
                                           dir + "/cache",
                                           "--set",
                                           "log.sceneTimes=true",
                                           "--set",
                                           "update.jsonDataURL=" + url,
                                           "--seconds",
                                           "5"};
    const std::vector<std::string> bare = {BARE_WINDOW, "540", "960"};
    const std::vector<std::string> textured = {BARE_WINDOW, "540", "960", "--textured"};

    std::vector<std::string> before = game;
    const char* other = std::getenv("ZV_LAUNCH_BEFORE");
    if (other && *other) before[0] = other;
    // The programs take turns in an order shuffled each iteration: a launch right after another
    // meets the display still closing the last one's window (some 6 ms later under Xvfb after the
    // textured window), so no program may always follow the same one. An order that only moved on
    // by one kept each program's predecessor and gave whichever came after the textured window
    // those milliseconds.
    struct Program {
        const char* what;
        const std::vector<std::string>* command;
        std::vector<double> ms;
    };
    std::vector<Program> programs = {{"the bare window", &bare, {}},
                                     {"the textured window", &textured, {}},
                                     {"the game", &game, {}}};
    if (other && *other) programs.push_back({"the build before", &before, {}});
    std::vector<size_t> order(programs.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937 shuffle(31);  // the same orders every run
    for (auto _ : state) {
        double gameMs = 0;
        std::shuffle(order.begin(), order.end(), shuffle);
        for (size_t k : order) {
            Program& p = programs[k];
            std::string output;
            const auto ms = LaunchToFirstFrame(*p.command, renderer, &output);
            if (!ms) {
                state.SkipWithError((std::string(p.what) + " showed no frame: " + output).c_str());
                break;
            }
            p.ms.push_back(*ms);
            if (p.command == &game) gameMs = *ms;
        }
        state.SetIterationTime(gameMs / 1000);
    }
    const std::vector<double>&bares = programs[0].ms, &textureds = programs[1].ms,
          &games = programs[2].ms;
    const std::vector<double> befores =
        programs.size() > 3 ? programs[3].ms : std::vector<double>{};
    fs::remove_all(dir);
    if (games.empty()) return;
    state.counters["game_ms"] = Median(games);
    state.counters["bare_ms"] = Median(bares);
    state.counters["ratio"] = Median(games) / Median(bares);
    state.counters["textured_ms"] = Median(textureds);
    if (!befores.empty()) {
        state.counters["before_ms"] = Median(befores);
        state.counters["before_ratio"] = Median(befores) / Median(bares);
    }
    state.SetLabel(Game() == ZARVELLO_GAME ? "this build" : Game());
}

// Whatever renderer SDL takes for the window (OpenGL where there is one), and SDL's software one.
void BM_FirstFrameAfterLaunch(benchmark::State& state) { FirstFrameAfterLaunch(state, nullptr); }
void BM_FirstFrameAfterLaunch_Software(benchmark::State& state) {
    FirstFrameAfterLaunch(state, "software");
}

}  // namespace

BENCHMARK(BM_FirstFrameAfterLaunch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_FirstFrameAfterLaunch_Software)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
