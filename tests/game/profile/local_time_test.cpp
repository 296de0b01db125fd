/*
 * Checks that moments are written as text in local time and read back to the same second. Expected
 * values are built by Local from calendar fields through the C library, so the tests give the same
 * result in whatever time zone they run. Parse gives an empty optional for text it refuses, which
 * the table of cases relies on.
 */
#include "game/profile/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// std::tm counts years from 1900 and months from 0. The -1 for t.tm_isdst lets mktime work out
// whether summer time applies on that day.
LocalTime::Moment Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST(LocalTimeTest, WritesTheFixedPatternInLocalTimeAndReadsItBack) {
    const LocalTime::Moment m = Local(2026, 3, 7, 9, 5, 4);
    EXPECT_EQ(LocalTime::ToString(m), "03/07/2026 09:05:04");
    EXPECT_EQ(LocalTime::ToString(Local(2026, 12, 23, 18, 30, 59)), "12/23/2026 18:30:59");
    EXPECT_EQ(LocalTime::Parse("03/07/2026 09:05:04"), m);

    // Fractions of a second are not kept: what is read back is the whole second written.
    const LocalTime::Moment now = std::chrono::system_clock::now();
    const auto parsed = LocalTime::Parse(LocalTime::ToString(now));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, std::chrono::floor<std::chrono::seconds>(now));
}

TEST(LocalTimeTest, ReadsUsEnglishTextAndRefusesWhatIsNoMoment) {
    struct Case {
        const char* text;
        std::optional<LocalTime::Moment> expected;
    } cases[] = {
        {"3/7/2026 9:05:04 PM", Local(2026, 3, 7, 21, 5, 4)},
        {"3/7/2026 12:00:00 AM", Local(2026, 3, 7, 0, 0, 0)},
        {"3/7/2026 12:00:00 PM", Local(2026, 3, 7, 12, 0, 0)},
        {"", std::nullopt},
        {"2026-03-07 09:05:04", std::nullopt},
        {"02/30/2026 10:00:00", std::nullopt},
        {"13/01/2026 10:00:00", std::nullopt},
        {"03/07/2026 24:00:00", std::nullopt},
        {"03/07/2026 13:00:00 PM", std::nullopt},
        {"03/07/2026 09:05:04x", std::nullopt},
        {"03/07/2026 09:05", std::nullopt},
    };
    // 12 AM is hour 0 and 12 PM is hour 12, while 9 PM becomes 21. A day such as February 30 must
    // be refused, not carried over into March as mktime would do.
    for (const Case& c : cases) EXPECT_EQ(LocalTime::Parse(c.text), c.expected) << c.text;
}

}  // namespace
