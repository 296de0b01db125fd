/*
 * Reads stored date-times, returning none silently for empty text but logging unreadable text, cut
 * to 64 characters.
 */
#include "game/progression/stored_moment.h"

#include <string>

#include "engine/log.h"

std::optional<LocalTime::Moment> ReadStoredMoment(std::string_view text, std::string_view field) {
    if (text.empty()) return std::nullopt;
    std::optional<LocalTime::Moment> moment = LocalTime::Parse(text);
    if (!moment)
        engine::LogError(std::string(field) + " is not a readable date-time: \"" +
                         std::string(text.substr(0, 64)) + "\"; taken as not set");
    return moment;
}

// Fractional and signed: 36 hours give 1.5, and a `to` before `from` gives a negative count.
double DaysBetween(LocalTime::Moment from, LocalTime::Moment to) {
    return std::chrono::duration<double, std::ratio<86400>>(to - from).count();
}
