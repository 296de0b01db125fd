// The bloom of a frame on its own, at the two picture sizes of the game, and a whole drawn frame
// of the game scene mid-song on the densest chart of the catalogue, with the glow on and off, in
// the software picture (one 60 Hz frame is 16.7 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/common/playing_scene.h"
#include "engine/backend/bloom_pass.h"
#include "engine/backend/display.h"
#include "engine/mp3/mp3_decoder.h"

namespace {

// A frame like the game's: a dark stage, and a bright tile in every eighth of it.
std::vector<uint32_t> StageFrame(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0xff1a1030u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((y / (h / 16)) % 2 == 0 && (x / (w / 4) + y / (h / 16)) % 4 == 0)
                px[static_cast<size_t>(y) * w + x] = 0xfff0f0ffu;
    return px;
}

void BM_BloomPass(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<uint32_t> frame = StageFrame(w, h);
    engine::backend::BloomPass pass;
    for (auto _ : state) {
        pass.Glow(frame.data(), w, w, h, 0.7f, 8);
        pass.AddTo(frame.data(), w);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_BloomPass)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The game scene with the bot playing, stepped into the song, drawn on a picture each frame.
struct DrawnScene : bench::PlayingScene {
    DrawnScene(int levelId, bool neon, int w, int h) : PlayingScene(levelId) {
        Player::instance->neon = neon;
        display = engine::backend::Display::OpenOffscreen(w, h, nullptr);
        if (display) display->Attach(hw().world());
        Start();
    }
    std::unique_ptr<engine::backend::Display> display;
};

void BM_GameSceneFrameDrawn(benchmark::State& state) {
    const bool neon = state.range(0) != 0;
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    const int id = bench::DensestShippedSong(state, neon ? ", neon on" : ", neon off");
    if (id < 0) return;
    if (!engine::backend::Display::OpenOffscreen(w, h, nullptr)) {
        state.SkipWithError("no offscreen picture");
        return;
    }
    bench::RunMidSong(
        state, [&] { return std::make_unique<DrawnScene>(id, neon, w, h); },
        [](DrawnScene& scene) {
            scene.hw().Step();
            scene.display->Draw();
        });
}
BENCHMARK(BM_GameSceneFrameDrawn)
    ->Args({0, 540, 960})
    ->Args({1, 540, 960})
    ->Args({0, 1080, 1920})
    ->Args({1, 1080, 1920})
    ->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    engine::RegisterMp3Decoder();
    return true;
}();

}  // namespace
