// The cost of one frame of the engine with a busy scene: objects whose components update every
// frame (as falling notes do) while each also runs a tween (as the menus and popups do).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"

namespace {

// Sways on the world's clock, like a note placing itself from the song time.
class Sway : public engine::Component {
  public:
    void Update() override {
        phase += engine::Time::deltaTime();
        transform().localPosition.y = std::sin(phase);
    }
    float phase = 0;  // seconds
};

void BM_WorldStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::testing::HeadlessWorld hw;
    for (int i = 0; i < objects; ++i) {
        auto& obj = hw.world().CreateObject("Item" + std::to_string(i));
        obj.AddComponent<Sway>()->phase = 0.01f * i;
        // Long enough to run through every measured frame.
        engine::Tween::MoveLocalX(obj, 100.0f, 1e7f).SetEase(engine::Ease::InOutSine);
    }
    hw.Step();  // everything wakes and starts outside the measurement
    for (auto _ : state) hw.Step();
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["tweens"] = hw.world().tweens.count();
}
BENCHMARK(BM_WorldStep)->Arg(1000)->ArgName("objects")->Unit(benchmark::kMicrosecond);

}  // namespace
