#pragma once
#include <cstdint>

#include "platform/midi/metric_time.h"

// A chart's seconds from a MIDI metric time: minutes × 60 + seconds + milliseconds / 1000. The
// hours are not counted (a chart covers less than an hour) and the part below a millisecond is
// dropped.
inline double ChartSeconds(const platform::midi::MetricTime& t) {
    if (t.totalMicroseconds >= 0) {
        // The same parts, each divided from the one above it, unsigned: a chart makes tens of
        // thousands of these.
        const auto wholeMilliseconds = static_cast<uint64_t>(t.totalMicroseconds) / 1000;
        const uint64_t wholeSeconds = wholeMilliseconds / 1000;
        const auto minutes = static_cast<int>(wholeSeconds / 60 % 60);
        const auto seconds = static_cast<int>(wholeSeconds % 60);
        const auto milliseconds = static_cast<int>(wholeMilliseconds % 1000);
        return minutes * 60.0 + seconds + milliseconds / 1000.0;
    }
    return t.minutes() * 60.0 + t.seconds() + t.milliseconds() / 1000.0;
}
