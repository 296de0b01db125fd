// The spectrum the beat decorations take every frame: 128 bins from the last 256 samples heard.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/spectrum.h"

namespace {

void BM_Spectrum(benchmark::State& state) {
    const auto bins = static_cast<size_t>(state.range(0));
    std::vector<float> signal(2 * bins);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.5f * std::sin(0.05f * static_cast<float>(i)) +
                    0.1f * std::sin(0.9f * static_cast<float>(i));
    std::vector<float> out(bins);
    for (auto _ : state) {
        engine::ComputeSpectrum(signal, engine::FFTWindow::Hamming, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Spectrum)->Arg(128)->Arg(1024);

}  // namespace
