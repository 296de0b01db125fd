#pragma once
#include "platform/midi/metric_time.h"

// A chart's seconds from a MIDI metric time: minutes × 60 + seconds + milliseconds / 1000. The
// hours are not counted (a chart covers less than an hour) and the part below a millisecond is
// dropped.
inline double ChartSeconds(const platform::midi::MetricTime& t) {
    return t.minutes() * 60.0 + t.seconds() + t.milliseconds() / 1000.0;
}
