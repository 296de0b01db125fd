#pragma once
#include <cstdint>

namespace platform::midi {

// A moment (or a length) in wall-clock time, held as whole microseconds so that converting the same
// tick twice always gives the same answer. The components are those of a clock: minutes and seconds
// run 0 to 59, milliseconds 0 to 999, and whatever lies above an hour is in `hours()`.
struct MetricTime {
    int64_t totalMicroseconds = 0;

    int64_t hours() const { return totalMicroseconds / 3'600'000'000; }
    int minutes() const { return static_cast<int>(totalMicroseconds / 60'000'000 % 60); }
    int seconds() const { return static_cast<int>(totalMicroseconds / 1'000'000 % 60); }
    int milliseconds() const { return static_cast<int>(totalMicroseconds / 1'000 % 1'000); }

    friend bool operator==(const MetricTime&, const MetricTime&) = default;
};

}  // namespace platform::midi
