/*
 * Integrated loudness comes from filtered energy summed per 100 ms, joined into overlapping 400 ms
 * blocks and averaged through two gates; the peak comes from interpolating between samples. The
 * play gain is then applied in place by a limiter that looks a few milliseconds ahead, so gain
 * falls before a loud sound arrives. The functions keep no state between calls, so a caller can
 * measure, apply a gain and measure the same buffer again, as each pass works on what the last one
 * left.
 */
#include "game/catalogue/song_loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Coefficients are already divided by a0, which is why it has no field; a1 and a2 are subtracted
// when the filter runs.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The two stages of the K-weighting, a high shelf (the head's effect) and a high pass, designed
// for any rate from the standard's analogue prototypes.
std::array<Biquad, 2> KWeighting(int rate) {
    std::array<Biquad, 2> k;
    {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        // The tangent makes up for the bilinear transform's frequency warping, so the corner stays
        // at f0 whatever the rate.
        const double t = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + t / q + t * t;
        k[0] = {(vh + vb * t / q + t * t) / a0, 2 * (t * t - vh) / a0,
                (vh - vb * t / q + t * t) / a0, 2 * (t * t - 1) / a0, (1 - t / q + t * t) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double t = std::tan(kPi * f0 / rate);
        const double a0 = 1 + t / q + t * t;
        // The numerator sums to 0 (1 - 2 + 1), so a constant offset in the samples adds no
        // loudness once the filter settles.
        k[1] = {1, -2, 1, 2 * (t * t - 1) / a0, (1 - t / q + t * t) / a0};
    }
    return k;
}

// Oversampling by 4 through a windowed sinc of 12 taps a phase: the peaks between samples.
constexpr int kPhases = 4, kTaps = 12;

std::array<std::array<double, kTaps>, kPhases> Interpolator() {
    std::array<std::array<double, kTaps>, kPhases> h{};
    for (int p = 0; p < kPhases; ++p)
        for (int t = 0; t < kTaps; ++t) {
            // With the indexing in `TruePeak`, phase p gives the value at time i + 1 - p/4: p = 1
            // is i + 0.75 and p = 3 is i + 0.25. Here x stays within -5.75 to 6, and the window
            // reaches zero at 6.
            const double x = (t - kTaps / 2 + 1) - static_cast<double>(p) / kPhases;  // in samples
            const double sinc = std::abs(x) < 1e-9 ? 1 : std::sin(kPi * x) / (kPi * x);
            const double w = 0.5 + 0.5 * std::cos(kPi * x / (kTaps / 2.0));
            h[static_cast<size_t>(p)][static_cast<size_t>(t)] = sinc * w;
        }
    return h;
}

// Needs `channels` of at least 1, which `MeasureLoudness` ensures before calling.
double TruePeak(std::span<const float> samples, int channels) {
    const auto h = Interpolator();
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    float samplePeak = 0;
    for (float s : samples) samplePeak = std::max(samplePeak, std::abs(s));
    double peak = samplePeak;
    // An overshoot between samples is only reached near a large sample: the rest is skipped.
    const float near = 0.5f * samplePeak;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](long i) {
            return i < 0 || i >= static_cast<long>(frames)
                       ? 0.0
                       : static_cast<double>(
                             samples[static_cast<size_t>(i) * static_cast<size_t>(channels) +
                                     static_cast<size_t>(c)]);
        };
        for (long i = 0; i < static_cast<long>(frames); ++i) {
            if (std::abs(at(i)) < near && std::abs(at(i + 1)) < near) continue;
            // Phase 0 would only give back sample i + 1, already counted in `samplePeak`.
            for (int p = 1; p < kPhases; ++p) {
                double v = 0;
                for (int t = 0; t < kTaps; ++t)
                    v += h[static_cast<size_t>(p)][static_cast<size_t>(t)] * at(i + kTaps / 2 - t);
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    return peak;
}

}  // namespace

SongLoudness MeasureLoudness(std::span<const float> samples, int channels, int rate) {
    SongLoudness result;
    channels = std::max(1, channels);
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t segment = static_cast<size_t>(rate) / 10;  // 100 ms
    // Under 400 ms there is not one whole block, so the result keeps its defaults.
    if (segment == 0 || frames < 4 * segment) return result;
    const auto k = KWeighting(rate);
    std::vector<double> energy(frames / segment, 0);  // by 100 ms: the weighted squares
    for (int c = 0; c < channels; ++c) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;  // each stage's last two
        // Stops at the last whole 100 ms, which keeps i / segment inside `energy`; the remainder
        // is not measured.
        for (size_t i = 0; i < energy.size() * segment; ++i) {
            const double x = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const double y =
                k[0].b0 * x + k[0].b1 * x1 + k[0].b2 * x2 - k[0].a1 * y1 - k[0].a2 * y2;
            const double z =
                k[1].b0 * y + k[1].b1 * y1 + k[1].b2 * y2 - k[1].a1 * z1 - k[1].a2 * z2;
            // Older values must be moved before newer ones overwrite them. y1 and y2 serve twice,
            // as the first stage's outputs and the second's inputs.
            x2 = x1, x1 = x, y2 = y1, y1 = y, z2 = z1, z1 = z;
            energy[i / segment] += z * z;
        }
    }
    std::vector<double> blocks;  // mean square of each 400 ms block
    // Blocks start every 100 ms, so neighbours share three quarters of their sound: 1 s gives 10
    // segments and 7 blocks.
    for (size_t i = 0; i + 4 <= energy.size(); ++i)
        blocks.push_back((energy[i] + energy[i + 1] + energy[i + 2] + energy[i + 3]) /
                         static_cast<double>(4 * segment));
    auto lufs = [](double z) { return -0.691 + 10 * std::log10(std::max(z, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t count = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++count;
        // A mean of squares cannot be negative, so -1 marks that no block passed the gate.
        return count ? sum / static_cast<double>(count) : -1.0;
    };
    const double ungated = gatedMean(-70);
    if (ungated >= 0) {
        // The second gate sits 10 below the first mean, so quiet passages do not pull the figure
        // down: a first mean of -14 drops blocks at or below -24.
        const double gated = gatedMean(std::max(-70.0, lufs(ungated) - 10));
        result.integratedLufs = lufs(gated >= 0 ? gated : ungated);
    }
    const double peak = TruePeak(samples, channels);
    result.truePeakDbtp = peak > 0 ? 20 * std::log10(peak) : -120;
    return result;
}

// Only the boost is capped: a song 25 dB under the target gets 20, while a cut has no limit here.
double PlayGainDb(const SongLoudness& loudness) {
    return std::min(kTargetLufs - loudness.integratedLufs, 20.0);
}

void ApplyPlayGain(std::span<float> samples, int channels, int rate, double gainDb) {
    channels = std::max(1, channels);
    const size_t c = static_cast<size_t>(channels);
    const size_t frames = samples.size() / c;
    const double gain = std::pow(10.0, gainDb / 20);
    // `needed` sees only the samples themselves, so the extra 0.5 dB leaves room for peaks between
    // them.
    const double ceiling = std::pow(10.0, (kCeilingDbtp - 0.5) / 20);
    const size_t ahead = static_cast<size_t>(std::max(1, rate / 200));
    const double release = 1 - std::exp(-1.0 / (0.08 * rate));
    // The loudest channel decides for the whole frame, so limiting does not shift the stereo
    // balance. With a gain of 2, a peak of 0.8 and a ceiling of 0.8, the result is 0.5.
    auto needed = [&](size_t i) {  // the gain frame i may have, at most 1
        if (i >= frames) return 1.0;
        float peak = 0;
        for (size_t k = 0; k < c; ++k) peak = std::max(peak, std::abs(samples[i * c + k]));
        return std::min(1.0, ceiling / std::max(1e-9, gain * peak));
    };
    // The least gain needed over the next `ahead` frames (a sliding minimum), let go slowly,
    // then averaged over as many frames back: the average of gains each no higher than what
    // frame i needs is no higher either, and it moves smoothly.
    std::vector<std::pair<size_t, double>> window;  // increasing gains, by frame
    size_t front = 0;
    std::vector<double> recent(ahead + 1, 1.0);
    double sum = static_cast<double>(ahead + 1), held = 1;
    // j reads `ahead` frames in front of i, the frame being written, so `needed` always sees
    // samples not yet scaled. The extra turns past the end read as 1 and let the last frames out.
    for (size_t j = 0; j < frames + ahead; ++j) {
        const double r = needed(j);
        while (window.size() > front && window.back().second >= r) window.pop_back();
        window.push_back({j, r});
        if (j < ahead) continue;
        const size_t i = j - ahead;
        while (window[front].first < i) ++front;
        // Spent entries are erased in batches, as erasing one at a time would move the whole
        // vector on each frame.
        if (front > 4096) {
            window.erase(window.begin(), window.begin() + static_cast<long>(front));
            front = 0;
        }
        // Drops at once to the window's minimum, but climbs back with a time constant of 80 ms.
        held = std::min(window[front].second, held + (1 - held) * release);
        // The slot being replaced holds the gain from `ahead` + 1 frames ago, so `sum` stays
        // current without adding up the whole ring.
        double& slot = recent[i % recent.size()];
        sum += held - slot;
        slot = held;
        const double g = gain * std::min(1.0, sum / static_cast<double>(recent.size()));
        for (size_t k = 0; k < c; ++k) {
            float& s = samples[i * c + k];
            // During the first `ahead` frames the ring still holds initial ones, which can lift
            // the average above what a loud opening needs; the clamp bounds those samples, and
            // rounding excess later.
            s = static_cast<float>(std::clamp(s * g, -ceiling, ceiling));
        }
    }
}
