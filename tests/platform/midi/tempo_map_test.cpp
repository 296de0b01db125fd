#include "platform/midi/tempo_map.h"

#include <gtest/gtest.h>

namespace platform::midi {
namespace {

TEST(TempoMapTest, ConvertsTicksToExactMicroseconds) {
    struct Case {
        const char* name;
        int ticksPerQuarter;
        std::vector<TempoChange> changes;
        int64_t tick;
        int64_t micros;
    };
    const std::vector<Case> cases = {
        {"120 bpm before any set-tempo", 480, {}, 480, 500000},
        {"negative ticks are the start", 480, {}, -5, 0},
        {"set-tempo at zero replaces the default", 96, {{0, 600000}}, 96 * 3, 1800000},
        {"default until the first change", 96, {{192, 1000000}}, 192 + 48, 1000000 + 500000},
        {"segments add up",
         100,
         {{0, 400000}, {100, 800000}, {300, 250000}},
         350,
         400000 + 1600000 + 125000},
        // 1 tick of 500001 µs per 96 ticks is 5208.34 µs: the sum is exact and rounded down once.
        {"rounded down once, not per segment", 96, {{0, 500001}, {1, 500003}}, 2, 10416},
        {"changes listed out of order",
         100,
         {{300, 250000}, {0, 400000}, {100, 800000}},
         350,
         2125000},
        {"last of two changes at one tick wins",
         100,
         {{100, 123}, {100, 800000}},
         200,
         500000 + 800000},
        {"beyond 32 bits of microseconds", 1, {{0, 0xFFFFFF}}, 1'000'000, 16777215LL * 1'000'000},
        // Ticks × tempo past 64 bits still divide exactly, and a time past 64 bits stays the
        // largest one.
        {"a sum beyond 64 bits", 32767, {{0, 0xFFFFFF}}, 1LL << 50, 576478310665568224},
        {"a time beyond 64 bits", 1, {{0, 0xFFFFFF}}, 1LL << 62, INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TempoMap(c.ticksPerQuarter, c.changes).ToMetric(c.tick).totalMicroseconds,
                  c.micros);
    }
}

// A chart's times come in order and its lengths are short: the lookup that starts from the last
// tick's segment must give what the plain one gives, in order, backwards and in jumps.
TEST(TempoMapTest, LookingUpFromTheLastSegmentGivesTheSameTimes) {
    std::vector<TempoChange> changes;
    for (int64_t i = 0; i < 40; ++i) changes.push_back({i * i * 50, 300'000 + i * 9'000});
    const TempoMap map(480, changes);
    std::vector<int64_t> ticks;
    for (int64_t t = -10; t < 90'000; t += 97) ticks.push_back(t);    // in order
    for (int64_t t = 90'000; t > 0; t -= 4'001) ticks.push_back(t);   // backwards
    for (int64_t t = 0; t < 90'000; t += 30'011) ticks.push_back(t);  // far jumps
    ticks.insert(ticks.end(), {0, 50, 49, 50, 51, 1LL << 40, 3});     // edges of segments
    size_t segment = 0;
    for (int64_t t : ticks) ASSERT_EQ(map.ToMetric(t, segment), map.ToMetric(t)) << "tick " << t;
    size_t outOfRange = 1000;  // a hint that is no segment is not trusted
    EXPECT_EQ(map.ToMetric(5'000, outOfRange), map.ToMetric(5'000));
    size_t none = 0;
    EXPECT_EQ(TempoMap().ToMetric(100, none), MetricTime{});
}

TEST(TempoMapTest, MetricComponentsAreThoseOfAClock) {
    // Each accessor gives the remainder within the next larger unit, cut down: 456789 µs past the
    // second read as 456 ms.
    const MetricTime t{((1LL * 60 + 2) * 60 + 3) * 1'000'000 + 456'789};
    EXPECT_EQ(t.hours(), 1);
    EXPECT_EQ(t.minutes(), 2);
    EXPECT_EQ(t.seconds(), 3);
    EXPECT_EQ(t.milliseconds(), 456);
}

TEST(TempoMapTest, KeepsOneChangePerTickInOrder) {
    // The later entry for tick 50 replaces the earlier one, and tick 0 moves to the front.
    const TempoMap map(96, {{50, 1}, {0, 2}, {50, 3}});
    ASSERT_EQ(map.changes().size(), 2u);
    EXPECT_EQ(map.changes()[0].microsecondsPerQuarterNote, 2);
    EXPECT_EQ(map.changes()[1].microsecondsPerQuarterNote, 3);
}

}  // namespace
}  // namespace platform::midi
