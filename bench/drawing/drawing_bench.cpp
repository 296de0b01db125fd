// Drawing one frame of the intro scene on the offscreen software picture, and saving it as PNG:
// what a headless screenshot costs, and a bound on the window's frame time without a GPU.
#include <benchmark/benchmark.h>

#include "engine/backend/display.h"
#include "engine/testing/headless_world.h"
#include "game/scenes/scenes.h"

namespace {

struct IntroOnScreen {
    explicit IntroOnScreen(int width, int height) {
        std::string error;
        display = engine::backend::Display::OpenOffscreen(width, height, &error);
        display->Attach(headless.world());
        scenes::RegisterScenes(headless.world().scenes);
        headless.LoadScene("IntroScene");
        headless.Step();
    }
    engine::testing::HeadlessWorld headless;
    std::unique_ptr<engine::backend::Display> display;
};

void BM_DrawIntroFrame(benchmark::State& state) {
    IntroOnScreen intro(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) intro.display->Draw();
}
BENCHMARK(BM_DrawIntroFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_EncodeFramePng(benchmark::State& state) {
    IntroOnScreen intro(540, 960);
    intro.display->Draw();
    for (auto _ : state) benchmark::DoNotOptimize(intro.display->EncodePng(nullptr));
}
BENCHMARK(BM_EncodeFramePng)->Unit(benchmark::kMillisecond);

}  // namespace
