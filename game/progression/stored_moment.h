#pragma once
#include <chrono>
#include <optional>
#include <string_view>

#include "game/profile/local_time.h"

// A moment the profile or a table keeps as a date-time string. An empty text is simply no moment
// (a null field of the profile is read as an empty one); a text that is no moment at all (a
// hand-edited save, a device that wrote another pattern) is logged with the field it came from
// and then read as none, so the caller takes its "not set yet" path instead of granting anything
// on a guess.
std::optional<LocalTime::Moment> ReadStoredMoment(std::string_view text, std::string_view field);

// Days from `from` to `to`, with fraction; negative when `to` is earlier.
double DaysBetween(LocalTime::Moment from, LocalTime::Moment to);
