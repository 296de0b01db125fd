// The song menu for a generated catalogue: building the scene (the rows, their texts shaped, their
// lock, stars and marks set, the all-songs view applied), one frame of the list while it glides,
// stepped and drawn in software, and the worst frame of a player's flicks from the top of a
// thousand rows to their end. The shipped catalogue's eleven songs run beside the thousand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/menu/menu_flick.h"
#include "bench/menu/menu_world.h"
#include "engine/backend/display.h"
#include "engine/ui/selectable.h"

namespace {

using bench::MenuWorld;

void BM_BuildMenu(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<MenuWorld>(count);
        state.ResumeTiming();
        menu->headless.LoadScene(
            "MenuScene");  // builds the tree, and the menu builds its rows as it wakes
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = count;
}
BENCHMARK(BM_BuildMenu)->Arg(11)->Arg(1000)->Unit(benchmark::kMillisecond);

// The search of a freshly opened menu: the frame in which the player's tap has put the field in
// focus (the search reads the catalogue then), and the first letter typed after it, with the
// list showing the songs found.
void SearchTheMenu(benchmark::State& state, bool timeTheTap) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<MenuWorld>(count);
        menu->headless.LoadScene("MenuScene");
        menu->headless.Step(2);
        auto* field = menu->headless.world()
                          .Find("Canvas/SearchSlot/Field")
                          ->GetComponent<engine::InputField>();
        const auto tap = [&] {
            field->OnPointerClick();
            menu->headless.Step();
        };
        if (timeTheTap) {
            state.ResumeTiming();
            tap();
        } else {
            tap();
            state.ResumeTiming();
            field->Type("ح");
        }
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
}
void BM_SearchFieldTapped(benchmark::State& state) { SearchTheMenu(state, true); }
void BM_FirstSearchLetter(benchmark::State& state) { SearchTheMenu(state, false); }
// Each opens a menu first, untimed.
BENCHMARK(BM_SearchFieldTapped)->Arg(11)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_FirstSearchLetter)->Arg(11)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(300);

// The list glides (as after a flick) through a catalogue's rows: each iteration is one frame of
// the world and its drawing at the picture's size.
void BM_ScrollingMenuFrame(benchmark::State& state) {
    MenuWorld menu(static_cast<int>(state.range(0)));
    std::string error;
    auto display = engine::backend::Display::OpenOffscreen(
        static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), &error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    display->Attach(menu.headless.world());
    menu.headless.LoadScene("MenuScene");
    menu.headless.Step(2);
    engine::ScrollRect& list = menu.List();
    for (auto _ : state) {
        if (list.velocity == 0)
            list.velocity = list.offset() >= list.maxOffset() / 2 ? -2500.0f : 2500.0f;
        menu.headless.Step();
        display->Draw();
    }
    state.counters["offset"] = list.offset();
}
BENCHMARK(BM_ScrollingMenuFrame)
    ->Args({11, 540, 960})
    ->Args({1000, 540, 960})
    ->Args({1000, 1080, 1920})
    ->Unit(benchmark::kMillisecond);

// A freshly opened menu of a thousand songs flicked by a finger from its top to its end, again and
// again as a player hunts for a song far down: each iteration is the whole journey, every frame
// stepped and drawn; "worst_ms" is the slowest single frame of all of them, "p99_ms" the frame
// that only one in a hundred is slower than, "mean_ms" the average frame, "frames" the frames of
// one journey.
void BM_FlickThroughMenu(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    int64_t journeyFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<MenuWorld>(static_cast<int>(state.range(0)));
        std::string error;
        auto display = engine::backend::Display::OpenOffscreen(540, 960, &error);
        if (!display) {
            state.SkipWithError(error.c_str());
            return;
        }
        display->Attach(menu->headless.world());
        menu->headless.LoadScene("MenuScene");
        menu->headless.Step(2);
        display->Draw();
        state.ResumeTiming();
        bench::MenuFlicker flicker(menu->headless, menu->List());
        journeyFrames = 0;
        while (!flicker.AtEnd() && journeyFrames < 20000) {
            const Clock::time_point start = Clock::now();
            flicker.Frame();
            display->Draw();
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++journeyFrames;
        }
        state.PauseTiming();
        display.reset();
        menu.reset();
        state.ResumeTiming();
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double t : times) total += t;
    state.counters["worst_ms"] = times.back();
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["mean_ms"] = total / static_cast<double>(times.size());
    state.counters["frames"] = static_cast<double>(journeyFrames);
}
BENCHMARK(BM_FlickThroughMenu)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
