/*
 * Works out what a quest card shows and whether its quest is open, from values handed in: the
 * profile, the quest, the table and the current moment. Nothing here changes the profile or reads
 * the clock. NearestWhole is the shared rounding step behind the number texts, the week index and
 * the days left, so a change to it shows in all of them.
 */
#include "game/progression/quest_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/profile/player.h"
#include "game/progression/quests_database.h"
#include "game/progression/stored_moment.h"

namespace quest_rules {

using QuestsSystem::Quest;
using QuestsSystem::QuestDateType;
using QuestsSystem::ScoreType;

long long NearestWhole(double value) {
    if (std::isnan(value)) return 0;
    // Converting a double outside the range of long long is undefined, so larger values are held
    // at 9.2e18 either way, a little inside the limit of about 9.22e18.
    constexpr double kEdge = 9.2e18;  // inside the range of long long
    if (value >= kEdge) return static_cast<long long>(kEdge);
    if (value <= -kEdge) return -static_cast<long long>(kEdge);
    return static_cast<long long>(std::nearbyint(value));  // the default mode rounds a half to even
}

std::optional<float> Statistic(ScoreType type, const Player& p) {
    switch (type) {
        case ScoreType::King: {
            // Left to right in single precision, as the quests have always counted it.
            if (p.all == 0) return 0.0f;
            const float hitRatio = static_cast<float>(p.score) / static_cast<float>(p.all);
            return p.duration / 60 * hitRatio / 100 * static_cast<float>(p.accuracy) / 20;
        }
        case ScoreType::TotalHits:
            return static_cast<float>(p.score);
        case ScoreType::Accuracy:
            // 100 less the mean timing error in hundredths of a second. With no note played yet the
            // mean error is 0 for want of notes, not for perfect play, so the figure is 0.
            if (p.all == 0) return 0.0f;
            // A mean error of 0.05 gives |5 - 100| = 95.
            return static_cast<float>(std::abs(p.accuracy * 100 - 100));
        case ScoreType::PlayTime:
            return p.duration;
        case ScoreType::ComboLevel:
            return static_cast<float>(p.combo);
        case ScoreType::BPM:
            return p.bpm;
        case ScoreType::FullPlays:
            return static_cast<float>(p.ended);
    }
    return std::nullopt;
}

namespace {

// "#,0": the nearest whole number with a comma between groups of three digits.
std::string Grouped(float value) {
    const long long whole = NearestWhole(value);
    const std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string out = whole < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5. The test on i keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

// The unit is chosen before rounding: 12,345 becomes 12.345 and shows as 12 thousands, while
// 9,999.6 stays below the limit and shows as "10,000". The scaled value goes through the same
// method again, so 20,000,000,000 becomes 20,000 millions and carries both unit signs.
std::string FormatNumber(float value) {
    if (value >= 1000000) return FormatNumber(value / 1000000) + " .م";
    if (value >= 10000) return FormatNumber(value / 1000) + " .أ";
    return Grouped(value);
}

std::string ValueText(ScoreType type, float value) {
    if (type == ScoreType::Accuracy) return std::to_string(NearestWhole(value)) + " %";
    return FormatNumber(value);
}

int WeekIndex(LocalTime::Moment start, LocalTime::Moment now) {
    const float days = static_cast<float>(DaysBetween(start, now));
    // 3 days give 0.43 and week 0, 4 days give 0.57 and week 1, and 10.5 days give 1.5 and week 2.
    // Four days before the start give week -1, which WordOfWeek turns down.
    const long long week = NearestWhole(days / 7.0f);
    if (week > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (week < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(week);
}

std::optional<std::string> WordOfWeek(const QuestsDatabase& db, int week) {
    const int n = db.secretWordsCount();
    // Both tests must precede the remainder: an empty list would divide by zero, and a negative
    // week would become a huge index. With 10 words, week 12 takes index 2.
    if (week < 0 || n == 0) return std::nullopt;
    return db.secretWords[static_cast<size_t>(week % n)].secretWord;
}

// The start belongs to the window and the end does not: with days 2 to 5, 2.0 and 4.9 are open and
// 5.0 is closed.
bool WindowOpen(const Quest& quest, LocalTime::Moment now, double elapsedDays) {
    if (quest.questDateType == QuestDateType::PlayerDate)
        return elapsedDays >= quest.startOnDay && elapsedDays < quest.endOnDay;
    const auto start = ReadStoredMoment(quest.startDate, "Quest \"" + quest.Name + "\" startDate");
    const auto end = ReadStoredMoment(quest.endDate, "Quest \"" + quest.Name + "\" endDate");
    return start && end && *start <= now && *end > now;
}

// Not the opposite of WindowOpen: before its start a quest is neither open nor closed. The end
// here is the first moment WindowOpen refuses, so the two are never true together.
bool WindowClosed(const Quest& quest, LocalTime::Moment now, double elapsedDays) {
    if (quest.questDateType == QuestDateType::PlayerDate) return elapsedDays >= quest.endOnDay;
    const auto end = ReadStoredMoment(quest.endDate, "Quest \"" + quest.Name + "\" endDate");
    return end && *end <= now;
}

std::string RemainingDaysText(int endOnDay, double elapsedDays) {
    return "الأيام المتبقية : " + std::to_string(NearestWhole(endOnDay - elapsedDays));
}

std::string EndDateText(std::chrono::nanoseconds left) {
    return "تاريخ الانتهاء : " + SpanText(left);
}

std::string SpanText(std::chrono::nanoseconds span) {
    using namespace std::chrono;
    // The cast drops part seconds, and the maximum turns a negative span into 0. The type is
    // written in full because the variable `seconds` already hides the short name here.
    long long seconds = std::max<long long>(0, duration_cast<std::chrono::seconds>(span).count());
    // 273,906 seconds are 3 days and 14,706 seconds, which the clock writes as 04:05:06.
    const long long days = seconds / 86400;
    seconds %= 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    const std::string count = std::to_string(days);
    // One and two days have words of their own without a number; 3 to 10 take the plural after the
    // number, and from 11 on the singular.
    switch (days) {
        case 0:
            return clock;
        case 1:
            return std::string("يوم و ") + clock;
        case 2:
            return std::string("يومين و ") + clock;
        default:
            return count + (days <= 10 ? " أيام و " : " يوم و ") + clock;
    }
}

}  // namespace quest_rules
