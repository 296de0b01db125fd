#include "engine/audio/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace engine {

namespace {
double Weight(FFTWindow window, size_t i, size_t n) {
    const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
    switch (window) {
        case FFTWindow::Rectangular:
            return 1.0;
        case FFTWindow::Triangle: {
            const double half = static_cast<double>(n - 1) / 2.0;
            return 1.0 - std::abs((static_cast<double>(i) - half) / (half + 1.0));
        }
        case FFTWindow::Hamming:
            return 0.54 - 0.46 * std::cos(x);
        case FFTWindow::Hanning:
            return 0.5 - 0.5 * std::cos(x);
        case FFTWindow::Blackman:
            return 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
        case FFTWindow::BlackmanHarris:
            return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                   0.01168 * std::cos(3 * x);
    }
    return 1.0;
}

// What a transform of n points keeps from one frame to the next: the window's weights and their
// sum, the turning factors of every stage, and its working buffer. A spectrum is taken every
// frame, and the cosines alone cost more than the transform.
struct TransformPlan {
    FFTWindow window{};
    size_t n = 0;
    std::vector<double> weights;
    double weightSum = 0;
    std::vector<std::complex<double>> turns;  // e^(-2 pi i k / n), k < n / 2
    std::vector<std::complex<double>> work;
};

const TransformPlan& PlanFor(FFTWindow window, size_t n, TransformPlan& plan) {
    if (plan.window == window && plan.n == n) return plan;
    plan.window = window;
    plan.n = n;
    plan.weights.resize(n);
    plan.weightSum = 0;
    for (size_t i = 0; i < n; ++i) plan.weightSum += plan.weights[i] = Weight(window, i, n);
    plan.turns.resize(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        const double angle =
            -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        plan.turns[k] = {std::cos(angle), std::sin(angle)};
    }
    plan.work.resize(n);
    return plan;
}

// In-place radix-2 transform; `a.size()` is a power of two, `turns` its plan's factors.
void Transform(std::vector<std::complex<double>>& a,
               const std::vector<std::complex<double>>& turns) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const size_t stride = n / len;  // a stage of len points takes every stride-th factor
        for (size_t start = 0; start < n; start += len) {
            for (size_t k = 0; k < len / 2; ++k) {
                const auto even = a[start + k];
                const auto odd = a[start + k + len / 2] * turns[k * stride];
                a[start + k] = even + odd;
                a[start + k + len / 2] = even - odd;
            }
        }
    }
}
}  // namespace

bool IsSpectrumSize(size_t bins) { return bins >= 64 && bins <= 8192 && (bins & (bins - 1)) == 0; }

void ComputeSpectrum(const std::vector<float>& signal, FFTWindow window, std::vector<float>& bins) {
    const size_t n = 2 * bins.size();
    thread_local TransformPlan cached;
    const TransformPlan& plan = PlanFor(window, n, cached);
    auto& a = cached.work;
    const size_t have = std::min(n, signal.size());
    const size_t skip = n - have;  // leading silence when the signal is short
    std::fill(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(skip), std::complex<double>());
    for (size_t i = skip; i < n; ++i)
        a[i] = plan.weights[i] * signal[signal.size() - have + (i - skip)];
    Transform(a, plan.turns);
    for (size_t k = 0; k < bins.size(); ++k) {
        // A real sine splits its energy between bin k and its mirror, hence 2 beside the DC bin.
        const double scale = (k == 0 ? 1.0 : 2.0) / plan.weightSum;
        // Audio never comes near the range where hypot's care against overflow matters.
        const double re = a[k].real(), im = a[k].imag();
        bins[k] = static_cast<float>(std::sqrt(re * re + im * im) * scale);
    }
}

}  // namespace engine
