// How true the judged timing error of a touch is: a scripted player lands a finger on each of 200
// tap notes at the note's exact time, which falls anywhere between two frames (its phase spread
// evenly over the frame), and the timing error the score keeper is told is compared with the
// truth, 0. Two ways of reading the touch:
//   event moment  the touch carries the moment of its input event, as it does now;
//   frame moment  the touch counts as happening at the frame that reads it, as every touch did
//                 before touches carried their moments: the error is quantised to the frame.
// Reported in milliseconds: the mean and largest absolute error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/testing/headless_world.h"
#include "game/play/input_control.h"
#include "game/play/song_manager.h"
#include "game/scoring/score_manager.h"
#include "tests/game/play/play_rig.h"

namespace {

constexpr int kNotes = 200;
constexpr double kFrame = engine::testing::HeadlessWorld::kFrame;

void BM_JudgedErrorOfScriptedTouches(benchmark::State& state) {
    const bool eventMoment = state.range(0) == 1;
    for (auto _ : state) {
        std::vector<PlayRig::Entry> chart;
        for (int k = 0; k < kNotes; ++k)
            chart.push_back({65, 1.0 + 0.5 * k + kFrame * (k + 0.5) / kNotes});
        PlayRig rig(chart, 1.0 + 0.5 * kNotes + 2);
        rig.Start();
        for (const PlayRig::Entry& note : chart) {
            // The last frame before the finger comes down.
            while (rig.SongTime() + kFrame < note.time) rig.hw().Step();
            const std::vector<InputControl*> live = rig.TapNotes(0);
            if (live.empty()) continue;
            const engine::Vec2 at = PlayRig::CanvasOf(*live.front());
            // Where the note is in the next frame, when the touch is read.
            const engine::Vec2 next = {at.x, at.y - 1336.0f / 60};
            const double after = note.time - rig.SongTime();
            rig.hw().BeginTouch(0, next, eventMoment ? std::optional<double>(after) : std::nullopt);
            rig.hw().Step();
            rig.hw().EndTouch(0);
            rig.hw().Step();
        }
        const std::vector<double>& errors = rig.score().inaccuracy;
        double sum = 0, most = 0;
        for (double e : errors) {
            sum += std::abs(e);
            most = std::max(most, std::abs(e));
        }
        state.counters["hits"] = static_cast<double>(errors.size());
        state.counters["mean_abs_error_ms"] = errors.empty() ? 0 : 1000 * sum / errors.size();
        state.counters["max_abs_error_ms"] = 1000 * most;
        state.SetLabel(eventMoment ? "event moment" : "frame moment");
    }
}
BENCHMARK(BM_JudgedErrorOfScriptedTouches)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("event_moment")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
