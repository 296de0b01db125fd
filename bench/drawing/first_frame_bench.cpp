// From the game scene's load being asked to its first frame drawn and shown, on the densest song
// the game ships: in the offscreen software picture, and in a window of SDL's dummy video driver
// drawn by the software renderer (what a machine without a GPU shows). Each run starts from a new
// world, display and painter, so the scene's pictures, shapes and text lines are all made anew;
// the fonts' glyph caches stay warm from earlier runs, as a process's do after its first scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/common/playing_scene.h"
#include "engine/backend/display.h"
#include "engine/mp3/mp3_decoder.h"

namespace {

void FirstFrame(benchmark::State& state, bool window) {
    const int id = bench::DensestShippedSong(state, window ? ", window" : ", offscreen");
    if (id < 0) return;
    if (window) setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (auto _ : state) {
        bench::PlayingScene scene(id);
        std::string error;
        auto display = window ? engine::backend::Display::OpenWindow("bench", 540, 960, &error)
                              : engine::backend::Display::OpenOffscreen(540, 960, &error);
        if (!display) {
            state.SkipWithError(error.c_str());
            return;
        }
        display->Attach(scene.hw().world());
        const auto asked = std::chrono::steady_clock::now();
        scene.hw().LoadScene("GameScene");
        display->Prefetch();  // as the frame loop does once a scene is built
        scene.hw().Step();
        display->Draw();
        display->Present();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
        display->Detach();
    }
}

void BM_FirstGameSceneFrame_Offscreen(benchmark::State& state) { FirstFrame(state, false); }
void BM_FirstGameSceneFrame_Window(benchmark::State& state) { FirstFrame(state, true); }

const bool kRegistered = [] {
    engine::RegisterMp3Decoder();
    return true;
}();

}  // namespace

BENCHMARK(BM_FirstGameSceneFrame_Offscreen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstGameSceneFrame_Window)->UseManualTime()->Unit(benchmark::kMillisecond);
