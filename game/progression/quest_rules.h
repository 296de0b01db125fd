#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "game/profile/local_time.h"
#include "game/progression/quest.h"

class Player;
class QuestsDatabase;

// The small rules the quests panel and the reward offers share: which statistic a quest reads,
// whether its window is open, the secret word of the week, and the texts of a card.
namespace quest_rules {

// The nearest whole number, an exact half going to the even neighbour; values past the range of
// a 64-bit integer (and NaN, as 0) are held at its ends.
long long NearestWhole(double value);

// The statistic of `type` read from the profile, in single precision; nothing for a type outside
// the table. King and the hit ratio count 0 until the first note of a finished song.
std::optional<float> Statistic(QuestsSystem::ScoreType type, const Player& player);

// "9,999"; from 10,000 on thousands ("12 .أ"), from 1,000,000 on millions ("3 .م").
std::string FormatNumber(float value);
// The current value as a card shows it: accuracy in percent ("95 %"), the rest as FormatNumber.
std::string ValueText(QuestsSystem::ScoreType type, float value);

// The week of the secret words: days since the start moment divided by 7, to the nearest whole
// number (a half to the even neighbour), so each word takes over 3.5 days into its seven days.
int WeekIndex(LocalTime::Moment start, LocalTime::Moment now);
// The word of `week`. The words repeat from the first once the list is used up; before the start
// moment (or with no words) there is none, and no typed word is right.
std::optional<std::string> WordOfWeek(const QuestsDatabase& db, int week);

// Whether the quest's own window holds `now` (RealDate) or `elapsedDays` (PlayerDate). A RealDate
// moment that cannot be read keeps the window shut.
bool WindowOpen(const QuestsSystem::Quest& quest, LocalTime::Moment now, double elapsedDays);
// Whether the quest's window has closed by now (false while it cannot be read).
bool WindowClosed(const QuestsSystem::Quest& quest, LocalTime::Moment now, double elapsedDays);

// "الأيام المتبقية : 2" (days left in a PlayerDate window, whole, a half to the even neighbour).
std::string RemainingDaysText(int endOnDay, double elapsedDays);
// "تاريخ الانتهاء : 3 أيام و 04:05:06": the time left, as SpanText writes it.
std::string EndDateText(std::chrono::nanoseconds left);
// A span as a reader of Arabic reads it: the whole days counted in words ("يوم", "يومين",
// "3 أيام", "11 يوم"), then " و " and hh:mm:ss; just hh:mm:ss under a day. A dot between the
// days and the hours, as the platform's span pattern has it, reads as the digit zero (٠) once the
// digits are Arabic-Indic, and "20.22:19:22" as one number. Whole seconds (the moments are kept
// to the second); a span already over reads 00:00:00.
std::string SpanText(std::chrono::nanoseconds span);

}  // namespace quest_rules
