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
        case FFTWindow::Rectangular: return 1.0;
        case FFTWindow::Triangle: {
            const double half = static_cast<double>(n - 1) / 2.0;
            return 1.0 - std::abs((static_cast<double>(i) - half) / (half + 1.0));
        }
        case FFTWindow::Hamming: return 0.54 - 0.46 * std::cos(x);
        case FFTWindow::Hanning: return 0.5 - 0.5 * std::cos(x);
        case FFTWindow::Blackman: return 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
        case FFTWindow::BlackmanHarris:
            return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    }
    return 1.0;
}

// In-place radix-2 transform; `a.size()` is a power of two.
void Transform(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> unit(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto even = a[start + k];
                const auto odd = a[start + k + len / 2] * w;
                a[start + k] = even + odd;
                a[start + k + len / 2] = even - odd;
                w *= unit;
            }
        }
    }
}
}  // namespace

bool IsSpectrumSize(size_t bins) { return bins >= 64 && bins <= 8192 && (bins & (bins - 1)) == 0; }

void ComputeSpectrum(const std::vector<float>& signal, FFTWindow window, std::vector<float>& bins) {
    const size_t n = 2 * bins.size();
    std::vector<std::complex<double>> a(n);
    const size_t have = std::min(n, signal.size());
    const size_t skip = n - have;  // leading silence when the signal is short
    double windowSum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = Weight(window, i, n);
        windowSum += w;
        if (i >= skip) a[i] = w * signal[signal.size() - have + (i - skip)];
    }
    Transform(a);
    for (size_t k = 0; k < bins.size(); ++k) {
        // A real sine splits its energy between bin k and its mirror, hence 2 beside the DC bin.
        const double scale = (k == 0 ? 1.0 : 2.0) / windowSum;
        bins[k] = static_cast<float>(std::abs(a[k]) * scale);
    }
}

}  // namespace engine
