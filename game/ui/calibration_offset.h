#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// How late the player taps against a steady click, from their taps: each tap is matched with the
// nearest click, so it is at most half a beat early or late; taps far from the others (a stumble,
// a second finger) are dropped, those beyond 3 median absolute deviations from the median, the
// deviation taken as at least 2 ms so a very steady player keeps every tap; the median of what is
// left is the offset. Medians, so one wild tap moves nothing.
struct CalibrationOffset {
    static constexpr double kMadLimit = 3;
    static constexpr double kLeastMadSeconds = 0.002;
    static constexpr int kLeastTaps = 8;  // usable taps needed for a result

    // `tapsSeconds`: moments of the taps on the click's clock; clicks at `firstClickSeconds` and
    // every `beatSeconds` after it, `clicks` of them. Taps more than half a beat before the first
    // click or after the last are not aimed at any.
    static std::vector<double> OffsetsFromClicks(const std::vector<double>& tapsSeconds,
                                                 double firstClickSeconds, double beatSeconds,
                                                 int clicks);
    // The offset in whole milliseconds (late positive), or none when fewer than kLeastTaps taps
    // are usable. `usedTaps`, when given, gets how many were.
    static std::optional<int32_t> Median(std::vector<double> offsetsSeconds,
                                         int* usedTaps = nullptr);
};
