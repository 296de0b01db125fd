/*
 * Turns tempo changes into a table of segments, each carrying the exact tick × tempo sum up to its
 * start, so a lookup needs one segment and one division. The constructor builds the table; both
 * ToMetric methods find the segment holding a tick and leave the arithmetic to InSegment. The
 * position remembered between lookups belongs to the caller, not to the map.
 */
#include "platform/midi/tempo_map.h"

#include <algorithm>
#include <limits>

namespace platform::midi {

TempoMap::TempoMap(int ticksPerQuarterNote, std::vector<TempoChange> changes)
    : ticksPerQuarterNote_(ticksPerQuarterNote > 0 ? ticksPerQuarterNote : 1) {
    // The sort must be stable: changes at one tick keep their listed order, so the overwriting
    // below leaves the last one.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    for (const TempoChange& c : changes) {
        if (!changes_.empty() && changes_.back().tick == c.tick)
            changes_.back() = c;
        else
            changes_.push_back(c);
    }

    segments_.push_back({0, kDefaultMicrosecondsPerQuarterNote, 0});
    for (const TempoChange& c : changes_) {
        Segment& last = segments_.back();
        if (c.tick <= last.startTick) {
            // A change at tick 0 replaces the default tempo instead of opening an empty segment.
            last.microsecondsPerQuarterNote = c.microsecondsPerQuarterNote;
            continue;
        }
        // Kept undivided, so no rounding builds up across segments. At 480 ticks per quarter, a
        // change at tick 960 after the default tempo stores 960 × 500,000 = 480,000,000, which
        // InSegment divides into 1,000,000 µs.
        const __int128 numerator =
            last.startNumerator +
            static_cast<__int128>(c.tick - last.startTick) * last.microsecondsPerQuarterNote;
        segments_.push_back({c.tick, c.microsecondsPerQuarterNote, numerator});
    }
}

MetricTime TempoMap::ToMetric(int64_t tick) const {
    if (tick <= 0 || segments_.empty()) return {};
    // Finds the first segment starting after the tick; the first segment starts at 0 and the tick
    // is positive, so there is one before it.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](int64_t t, const Segment& s) { return t < s.startTick; });
    return InSegment(*std::prev(it), tick);
}

MetricTime TempoMap::ToMetric(int64_t tick, size_t& segment) const {
    if (tick <= 0 || segments_.empty()) return {};
    // An index out of range or past the tick restarts from 0, so falling ticks still convert
    // correctly.
    if (segment >= segments_.size() || segments_[segment].startTick > tick) segment = 0;
    // Forward a few segments at most from where the last tick was; further off, a binary search.
    for (int step = 0; step < 4; ++step) {
        if (segment + 1 == segments_.size() || segments_[segment + 1].startTick > tick)
            return InSegment(segments_[segment], tick);
        ++segment;
    }
    auto it = std::upper_bound(segments_.begin() + static_cast<long>(segment), segments_.end(),
                               tick, [](int64_t t, const Segment& s) { return t < s.startTick; });
    segment = static_cast<size_t>(std::prev(it) - segments_.begin());
    return InSegment(segments_[segment], tick);
}

MetricTime TempoMap::InSegment(const Segment& s, int64_t tick) const {
    // Any tick of a song of less than a few days fits 64 bits; a 128-bit division takes several
    // times as long.
    int64_t product = 0, sum = 0;
    if (s.startNumerator <= std::numeric_limits<int64_t>::max() &&
        !__builtin_mul_overflow(tick - s.startTick, s.microsecondsPerQuarterNote, &product) &&
        !__builtin_add_overflow(static_cast<int64_t>(s.startNumerator), product, &sum))
        return {sum / ticksPerQuarterNote_};
    const __int128 numerator =
        s.startNumerator + static_cast<__int128>(tick - s.startTick) * s.microsecondsPerQuarterNote;
    const __int128 micros = numerator / ticksPerQuarterNote_;
    // A time too long for 64 bits is held at the maximum instead of wrapping.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    return {micros > kMax ? kMax : static_cast<int64_t>(micros)};
}

}  // namespace platform::midi
