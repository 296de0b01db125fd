// Listening to a player's song: a four-minute song (one of ours, played over and over) analysed,
// then measured and charted at the six difficulties, on one core. The peak memory above the
// song's own samples is counted by the allocations made meanwhile.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/mp3/mp3_decoder.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/audio_chart_maker.h"
#include "game/catalogue/song_loudness.h"

namespace {
std::atomic<int64_t> live{0}, peak{0};
}  // namespace

// The counted allocations come from malloc and go back to free, both here; GCC cannot see that the
// two replacements belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const int64_t now = live += static_cast<int64_t>(malloc_usable_size(p));
    int64_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    live -= static_cast<int64_t>(malloc_usable_size(p));
    // This delete is the pair of the new above, which took the memory from malloc; GCC sees only
    // a free of what an operator new returned.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
    std::free(p);
#pragma GCC diagnostic pop
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr double kSeconds = 240;

const engine::AudioClip& FourMinutes() {
    static const engine::AudioClip clip = [] {
        std::string error;
        const auto song = engine::DecodeMp3(
            engine::ReadFile(ZARVELLO_SOURCE_DIR "/assets/Resources/Audio/oyoun.mp3").value_or(""),
            "oyoun", &error);
        engine::AudioClip out = *song;
        const size_t want =
            static_cast<size_t>(kSeconds * song->frequency) * static_cast<size_t>(song->channels);
        out.data.clear();
        out.data.reserve(want);
        while (out.data.size() < want)
            out.data.insert(out.data.end(), song->data.begin(),
                            song->data.begin() + static_cast<long>(std::min(
                                                     song->data.size(), want - out.data.size())));
        out.samples = static_cast<int64_t>(want / static_cast<size_t>(song->channels));
        return out;
    }();
    return clip;
}

void Report(benchmark::State& state, int64_t before) {
    state.counters["peak_MiB_above_samples"] =
        static_cast<double>(peak.load() - before) / (1024.0 * 1024.0);
    state.counters["samples_MiB"] =
        static_cast<double>(FourMinutes().data.size() * sizeof(float)) / (1024.0 * 1024.0);
}

void BM_AnalyseFourMinuteSong(benchmark::State& state) {
    const engine::AudioClip& clip = FourMinutes();
    const int64_t before = live.load();
    peak = before;
    for (auto _ : state) {
        auto analysis =
            song_analysis::SongAnalyser::Analyse(clip.data, clip.channels, clip.frequency);
        benchmark::DoNotOptimize(analysis.beats.data());
    }
    Report(state, before);
}
BENCHMARK(BM_AnalyseFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(3);

// All the game does once the file is decoded: listening, measuring, the gain played in and
// measured again (twice, as a song with high peaks needs), and the six charts. The samples are
// worked in place, as the import does.
void BM_ChartFourMinuteSong(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> samples = FourMinutes().data;
        const int channels = FourMinutes().channels, rate = FourMinutes().frequency;
        const int64_t before = live.load();
        peak = before;
        state.ResumeTiming();
        auto analysis = song_analysis::SongAnalyser::Analyse(samples, channels, rate);
        const SongLoudness loudness = MeasureLoudness(samples, channels, rate);
        double heard = loudness.integratedLufs;
        for (int pass = 0; pass < 2; ++pass) {
            ApplyPlayGain(samples, channels, rate, kTargetLufs - heard);
            heard = MeasureLoudness(samples, channels, rate).integratedLufs;
        }
        for (int d = 0; d <= 5; ++d)
            benchmark::DoNotOptimize(
                MakeAudioChart(analysis, "bench", static_cast<Menu::LevelDifficulty>(d), nullptr));
        state.PauseTiming();
        Report(state, before);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartFourMinuteSong)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
