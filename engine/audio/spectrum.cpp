#include "engine/audio/spectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// What a transform of n real points keeps from one frame to the next: the window's weights and
// their sum, the order the samples go in, the turning factors, and the working buffers. A spectrum
// is taken every frame, and the cosines alone cost more than the transform.
//
// The n real samples are taken as n / 2 complex ones (even samples real, odd imaginary), so the
// transform is half as long; the two interleaved spectra are pulled apart afterwards. Real and
// imaginary parts are kept apart so that the butterflies run on plain arrays.
struct TransformPlan {
    FFTWindow window{};
    size_t n = 0;
    std::vector<double> weights;
    double weightSum = 0;
    std::vector<uint32_t> order;           // where complex sample j goes: j bit-reversed
    std::vector<double> stageRe, stageIm;  // each stage's factors in turn: 1, 2, 4 ... m / 2
    std::vector<double> splitRe, splitIm;  // e^(-2 pi i k / n), k < n / 2
    std::vector<double> re, im;            // the n / 2 complex points being transformed
    std::vector<double> power;             // each bin's squared magnitude
};

TransformPlan& PlanFor(FFTWindow window, size_t n, TransformPlan& plan) {
    if (plan.window == window && plan.n == n) return plan;
    plan.window = window;
    plan.n = n;
    plan.weights.resize(n);
    plan.weightSum = 0;
    for (size_t i = 0; i < n; ++i) plan.weightSum += plan.weights[i] = Weight(window, i, n);
    const size_t m = n / 2;
    plan.order.assign(m, 0);
    for (size_t i = 1, j = 0; i < m; ++i) {
        size_t bit = m >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        plan.order[i] = static_cast<uint32_t>(j);
    }
    plan.stageRe.clear();
    plan.stageIm.clear();
    for (size_t half = 1; half < m; half <<= 1)
        for (size_t k = 0; k < half; ++k) {
            const double angle =
                -std::numbers::pi * static_cast<double>(k) / static_cast<double>(half);
            plan.stageRe.push_back(std::cos(angle));
            plan.stageIm.push_back(std::sin(angle));
        }
    plan.splitRe.resize(m);
    plan.splitIm.resize(m);
    for (size_t k = 0; k < m; ++k) {
        const double angle =
            -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        plan.splitRe[k] = std::cos(angle);
        plan.splitIm[k] = std::sin(angle);
    }
    plan.re.resize(m);
    plan.im.resize(m);
    plan.power.resize(m);
    return plan;
}

// One row of a stage: the halves never overlap, which lets the compiler take the row two or
// four points at a time.
void Butterflies(double* __restrict aRe, double* __restrict aIm, double* __restrict bRe,
                 double* __restrict bIm, const double* __restrict turnRe,
                 const double* __restrict turnIm, size_t half) {
    for (size_t k = 0; k < half; ++k) {
        const double oddRe = bRe[k] * turnRe[k] - bIm[k] * turnIm[k];
        const double oddIm = bRe[k] * turnIm[k] + bIm[k] * turnRe[k];
        bRe[k] = aRe[k] - oddRe;
        bIm[k] = aIm[k] - oddIm;
        aRe[k] += oddRe;
        aIm[k] += oddIm;
    }
}

// In-place radix-2 transform of the plan's points, already in bit-reversed order.
void Transform(TransformPlan& plan) {
    double* re = plan.re.data();
    double* im = plan.im.data();
    const size_t m = plan.re.size();
    // The first two stages turn by 1 and by -i only: no multiplication, and they are the ones
    // whose short rows the loop below handles worst.
    for (size_t start = 0; start + 3 < m; start += 4) {
        double* r = re + start;
        double* i = im + start;
        const double r0 = r[0] + r[1], i0 = i[0] + i[1], r1 = r[0] - r[1], i1 = i[0] - i[1];
        const double r2 = r[2] + r[3], i2 = i[2] + i[3], r3 = r[2] - r[3], i3 = i[2] - i[3];
        r[0] = r0 + r2, i[0] = i0 + i2, r[2] = r0 - r2, i[2] = i0 - i2;
        // the odd point of the second pair turns by -i
        r[1] = r1 + i3, i[1] = i1 - r3, r[3] = r1 - i3, i[3] = i1 + r3;
    }
    const double* turnRe = plan.stageRe.data() + 3;
    const double* turnIm = plan.stageIm.data() + 3;
    for (size_t half = 4; half < m; turnRe += half, turnIm += half, half <<= 1) {
        for (size_t start = 0; start < m; start += 2 * half)
            Butterflies(re + start, im + start, re + start + half, im + start + half, turnRe,
                        turnIm, half);
    }
}
}  // namespace

bool IsSpectrumSize(size_t bins) { return bins >= 64 && bins <= 8192 && (bins & (bins - 1)) == 0; }

void ComputeSpectrum(const std::vector<float>& signal, FFTWindow window, std::vector<float>& bins) {
    const size_t n = 2 * bins.size();
    thread_local TransformPlan cached;
    TransformPlan& plan = PlanFor(window, n, cached);
    const size_t have = std::min(n, signal.size());
    const size_t skip = n - have;  // leading silence when the signal is short
    const float* from = signal.data() + signal.size() - have;
    auto sample = [&](size_t i) {
        return i < skip ? 0.0 : plan.weights[i] * static_cast<double>(from[i - skip]);
    };
    const size_t m = n / 2;
    for (size_t j = 0; j < m; ++j) {
        plan.re[plan.order[j]] = sample(2 * j);
        plan.im[plan.order[j]] = sample(2 * j + 1);
    }
    Transform(plan);
    const double* re = plan.re.data();
    const double* im = plan.im.data();
    for (size_t k = 0; k < m; ++k) {
        // Point k holds the even samples' spectrum plus i times the odd samples'; point m - k
        // holds their mirrors, so the two come apart and join again as the real signal's bin k.
        const size_t mirror = (m - k) & (m - 1);
        const double evenRe = (re[k] + re[mirror]) / 2, evenIm = (im[k] - im[mirror]) / 2;
        const double oddRe = (im[k] + im[mirror]) / 2, oddIm = (re[mirror] - re[k]) / 2;
        const double binRe = evenRe + oddRe * plan.splitRe[k] - oddIm * plan.splitIm[k];
        const double binIm = evenIm + oddRe * plan.splitIm[k] + oddIm * plan.splitRe[k];
        plan.power[k] = binRe * binRe + binIm * binIm;
    }
    // Apart from the loop above, whose mirrored reads keep it a point at a time, so that the
    // roots are taken several at once. Audio never comes near the range where hypot's care
    // against overflow matters.
    const double scale = 2.0 / plan.weightSum;
    float* out = bins.data();
    const double* power = plan.power.data();
    for (size_t k = 0; k < m; ++k) out[k] = static_cast<float>(std::sqrt(power[k]) * scale);
    // A real sine splits its energy between bin k and its mirror, hence 2 beside the DC bin.
    out[0] /= 2;
}

}  // namespace engine
