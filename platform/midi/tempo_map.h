#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/midi/metric_time.h"

namespace platform::midi {

// One set-tempo event: from `tick` on, a quarter note lasts `microsecondsPerQuarterNote`.
struct TempoChange {
    int64_t tick = 0;
    int64_t microsecondsPerQuarterNote = 0;
};

// Turns ticks into metric time. Until the first set-tempo event the tempo is 120 beats per minute
// (500,000 µs per quarter note), as the file format prescribes. The result is exact: the sum of
// ticks × tempo over every tempo segment is divided by the ticks per quarter note once, at the end,
// and rounded down to a whole microsecond.
class TempoMap {
  public:
    static constexpr int64_t kDefaultMicrosecondsPerQuarterNote = 500'000;

    TempoMap() = default;
    // `changes` in any order; of several changes at one tick the last one listed wins.
    TempoMap(int ticksPerQuarterNote, std::vector<TempoChange> changes);

    int ticksPerQuarterNote() const { return ticksPerQuarterNote_; }
    // The tempo changes in effect, sorted by tick, one per tick.
    const std::vector<TempoChange>& changes() const { return changes_; }

    MetricTime ToMetric(int64_t tick) const;
    // The same for ticks that come mostly in order (a chart's notes): `segment` keeps the tempo
    // segment the last tick fell in, and the next one is looked for from there. Start it at 0.
    MetricTime ToMetric(int64_t tick, size_t& segment) const;

  private:
    struct Segment {
        int64_t startTick;
        int64_t microsecondsPerQuarterNote;
        __int128 startNumerator;  // Σ ticks × µs-per-quarter of all earlier segments
    };
    MetricTime InSegment(const Segment& s, int64_t tick) const;

    int ticksPerQuarterNote_ = 480;
    std::vector<TempoChange> changes_;
    std::vector<Segment> segments_;
};

}  // namespace platform::midi
