// The intro scene's build, split by part, as a launch of the game meets it: each iteration runs
// in a fresh process (forked), so the sound effects, the fonts and the measured text widths are
// made there for the first time, as in a game just started; the cache folder is kept from one
// iteration to the next, as it is from one launch to the next. The display is the offscreen
// picture the game draws headless, with the fonts' measure the window uses.
// Counters, in ms: `sounds_ms` (the panels' sound effects made or read), `measure_ms` (texts'
// widths measured to break their lines), `build_ms` (the whole scene build, the two above
// included, the sounds made before it), `frame_ms` (the first frame: its update and drawing).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/backend/display.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text_metrics.h"
#include "engine/world.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Split {
    double sounds = 0, measure = 0, build = 0, frame = 0;  // ms
    bool ok = false;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Split BuildIntro(const std::string& cacheDir) {
    Split s;
    engine::testing::HeadlessWorld hw;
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
    display->Prefetch();
    hw.Step();
    display->Draw();
    s.sounds = Ms(soundsMade - start);
    s.build = Ms(built - start);
    s.measure = measured;
    s.frame = Ms(Clock::now() - built);
    s.ok = true;
    display->Detach();
    return s;
}

void BM_IntroSceneBuild(benchmark::State& state) {
    const std::string cacheDir = (std::filesystem::temp_directory_path() /
                                  ("zarvello-intro-build-" + std::to_string(getpid())))
                                     .string();
    std::filesystem::create_directories(cacheDir);
    Split sum;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) return state.SkipWithError("no pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const Split s = BuildIntro(cacheDir);
            (void)!write(fds[1], &s, sizeof s);
            _exit(0);
        }
        close(fds[1]);
        Split s;
        if (read(fds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) s = {};
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        if (!s.ok) return state.SkipWithError("the intro scene could not be built");
        state.SetIterationTime(s.build / 1000);
        sum.sounds += s.sounds;
        sum.measure += s.measure;
        sum.build += s.build;
        sum.frame += s.frame;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sounds_ms"] = sum.sounds / n;
    state.counters["measure_ms"] = sum.measure / n;
    state.counters["build_ms"] = sum.build / n;
    state.counters["frame_ms"] = sum.frame / n;
    std::error_code ec;
    std::filesystem::remove_all(cacheDir, ec);
}

}  // namespace

BENCHMARK(BM_IntroSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
