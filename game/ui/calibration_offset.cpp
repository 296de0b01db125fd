/*
 * Works in two steps without stored state: OffsetsFromClicks turns taps into signed distances from
 * their nearest click, in seconds, and Median discards outliers and converts the result to
 * milliseconds.
 */
#include "game/ui/calibration_offset.h"

#include <algorithm>
#include <cmath>

namespace {

// `v` must not be empty. It is a copy because nth_element reorders it.
double MedianOf(std::vector<double> v) {
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const double upper = v[mid];
    if (v.size() % 2 == 1) return upper;
    // Everything before `mid` is now no larger than `upper`, so its maximum is the lower middle
    // value: {4, 1, 3, 2} gives 3 and 2, hence 2.5.
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

}  // namespace

std::vector<double> CalibrationOffset::OffsetsFromClicks(const std::vector<double>& tapsSeconds,
                                                         double firstClickSeconds,
                                                         double beatSeconds, int clicks) {
    std::vector<double> offsets;
    if (clicks <= 0 || beatSeconds <= 0) return offsets;
    for (double tap : tapsSeconds) {
        const double beats = (tap - firstClickSeconds) / beatSeconds;
        if (beats < -0.5 || beats > clicks - 0.5) continue;
        // Rounding goes away from zero at the halves, so -0.5 would become click -1; the clamp
        // brings it back to click 0, and likewise at the last click.
        const double nearest = std::clamp(std::round(beats), 0.0, clicks - 1.0);
        offsets.push_back(tap - (firstClickSeconds + nearest * beatSeconds));
    }
    return offsets;
}

std::optional<int32_t> CalibrationOffset::Median(std::vector<double> offsets, int* usedTaps) {
    if (usedTaps) *usedTaps = 0;
    if (offsets.empty()) return std::nullopt;
    const double median = MedianOf(offsets);
    std::vector<double> deviations;
    deviations.reserve(offsets.size());
    for (double o : offsets) deviations.push_back(std::abs(o - median));
    const double mad = std::max(MedianOf(deviations), kLeastMadSeconds);
    // With a median of 0.050 s and a deviation of 0.001 s raised to 0.002, taps from 0.044 to
    // 0.056 s stay.
    std::erase_if(offsets, [&](double o) { return std::abs(o - median) > kMadLimit * mad; });
    if (usedTaps) *usedTaps = static_cast<int>(offsets.size());
    // Counted after the outliers are gone; `usedTaps` is already set, so the caller can report a
    // failed run too.
    if (static_cast<int>(offsets.size()) < kLeastTaps) return std::nullopt;
    return static_cast<int32_t>(std::lround(MedianOf(offsets) * 1000));
}
