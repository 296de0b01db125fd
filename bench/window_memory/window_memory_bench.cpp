// The memory a window of the game takes through the densest song the game ships, played by the
// bot from its first frame to its end, every frame drawn and shown; beside it, a bare SDL program
// that opens a window of the same size with the same renderer and shows frames. At 540 x 960 and
// 1080 x 1920, with SDL's software renderer and with OpenGL. Each case runs in a process of its
// own, since a process's peak only ever rises. Run it under a display large enough:
//   xvfb-run -a -s "-screen 0 1200x2000x24" build-release/bench/window_memory/bench_window_memory
// Counters: `peak_MiB` (the process's peak resident memory), `vs_bare` (the peak over the bare
// window's), `at5s_MiB` (resident five seconds into the song) and `after5s_MiB` (the most it rose
// above that afterwards: flat is near 0). ZV_WINDOW_MEMORY_TRACE=1 prints the memory every ten
// seconds of song.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "bench/common/in_child.h"
#include "bench/common/playing_scene.h"
#include "engine/backend/display.h"
#include "engine/mp3/mp3_decoder.h"

namespace {

struct Result {
    double seconds = 0;  // of the run
    double at5s = 0;     // MiB resident five seconds in
    double after5s = 0;  // MiB it rose above that afterwards
    bool ok = false;
    char error[200] = {};  // when not ok
    char song[64] = {};    // the song played
};

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

Result Fail(const std::string& what) {
    Result r;
    std::snprintf(r.error, sizeof r.error, "%s", what.c_str());
    return r;
}

// A bare SDL window: cleared and shown for two seconds of frames.
Result BareWindow(int w, int h, const char* driver) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) return Fail(SDL_GetError());
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 120; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    Result r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.at5s = ResidentMiB();
    r.ok = true;
    return r;
}

// The game's window through the whole song. Everything happens in the child: a process forked
// after threads were started would have none of them.
Result SongWindow(benchmark::State& state, int w, int h, const char* driver) {
    engine::RegisterMp3Decoder();
    const int id = bench::DensestShippedSong(state);
    if (id < 0) return Fail("no shipped song");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    Result r;
    {
        bench::PlayingScene scene(id);  // the player's data in a folder of its own
        std::string error;
        auto display = engine::backend::Display::OpenWindow("Zarvello", w, h, &error);
        if (!display) return Fail(error);
        if (display->width() != w || display->height() != h)
            return Fail("the window is " + std::to_string(display->width()) + " x " +
                        std::to_string(display->height()) + ": the display is too small");
        engine::World& world = scene.hw().world();
        display->Attach(world);
        // The song runs on the simulated clock, as fast as it draws: the bot's touches are timed
        // on it too, not on the real clock a window stamps its events with.
        world.input.SetClock([&world] { return world.time.realtimeSinceStartup; });
        const auto start = std::chrono::steady_clock::now();
        scene.hw().LoadScene("GameScene");
        Autoplay::Attach(scene.hw().world(), {}, false);
        display->Prefetch();
        double most = 0;
        for (int frame = 0; frame < 60 * 600; ++frame) {
            scene.hw().Step();
            // The window's events are taken and dropped: the game would pause on a window that
            // never had the focus (a display without a window manager gives it none).
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            display->Draw();
            display->Present();
            const SongManager* s = SongManager::Instance;
            if (!s) continue;
            const double t = SongManager::GetAudioSourceTime();
            if (r.at5s == 0 && t >= 5) r.at5s = ResidentMiB();
            if (r.at5s > 0) most = std::max(most, ResidentMiB());
            if (s->ended) break;
            if (std::getenv("ZV_WINDOW_MEMORY_TRACE") && frame % 600 == 0)
                std::fprintf(stderr, "frame %d song %.1f s, %.1f MiB, %.1f s\n", frame, t,
                             ResidentMiB(),
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                 .count());
        }
        r.after5s = std::max(0.0, most - r.at5s);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        display->Detach();
    }
    {
        LevelsDatabase db;
        engine::testing::HeadlessWorld hw;
        if (LevelsDatabase::LoadShipped(db, nullptr))
            std::snprintf(r.song, sizeof r.song, "%s", db.GetLevel(id).slug.c_str());
    }
    r.ok = true;
    return r;
}

std::map<std::pair<int, std::string>, double>& BarePeaks() {
    static std::map<std::pair<int, std::string>, double> peaks;
    return peaks;
}

void Report(benchmark::State& state, const Result& r, double peak) {
    state.SetIterationTime(r.seconds);
    state.counters["peak_MiB"] = peak;
    state.counters["at5s_MiB"] = r.at5s;
    state.counters["after5s_MiB"] = r.after5s;
}

const char* Driver(benchmark::State& state) { return state.range(1) ? "opengl" : "software"; }

void BM_BareWindow(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    for (auto _ : state) {
        auto [r, peak] = bench::InChild([&] { return BareWindow(w, h, Driver(state)); });
        if (!r.ok) {
            state.SkipWithError(r.error[0] ? r.error : "the child failed");
            return;
        }
        BarePeaks()[{w, Driver(state)}] = peak;
        Report(state, r, peak);
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) + " " + Driver(state));
}

void BM_DensestSongWindow(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    for (auto _ : state) {
        auto [r, peak] = bench::InChild([&] { return SongWindow(state, w, h, Driver(state)); });
        if (!r.ok) {
            state.SkipWithError(r.error[0] ? r.error : "the child failed");
            return;
        }
        Report(state, r, peak);
        if (auto it = BarePeaks().find({w, Driver(state)}); it != BarePeaks().end())
            state.counters["vs_bare"] = peak / it->second;
        state.SetLabel(std::string(r.song) + " " + std::to_string(w) + "x" + std::to_string(h) +
                       " " + Driver(state));
    }
}

}  // namespace

// Both sizes, with the software (0) and the OpenGL (1) renderer, each measured once.
static void WindowCases(benchmark::internal::Benchmark* b) {
    b->Args({540, 0})
        ->Args({1080, 0})
        ->Args({540, 1})
        ->Args({1080, 1})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
}

// Each bare window before the song's window of the same size and renderer, for `vs_bare`.
BENCHMARK(BM_BareWindow)->Apply(WindowCases);
BENCHMARK(BM_DensestSongWindow)->Apply(WindowCases);
