#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The moments the profile keeps (reward claims, the next free gem, life regeneration, the day the
// player joined, the end of the gold status) are stored as text in one fixed pattern, whatever the
// device's language: "MM/dd/yyyy HH:mm:ss" in local time, 24-hour clock. Every rule that compares
// them with "now" reads the current moment here.
struct LocalTime {
    using Moment = std::chrono::system_clock::time_point;

    // Added to the system clock, like a player who sets the device's clock forward; tests move
    // the calendar with it. Zero in play.
    static inline std::chrono::seconds offset{0};

    static Moment Now();
    // The current moment as a date-time string.
    static std::string NowString();

    // Whole seconds, local time: "12/23/2026 18:05:00".
    static std::string ToString(Moment moment);
    // Reads what ToString writes; also one-digit months, days and hours and a trailing "AM"/"PM",
    // as a device set to US English writes them. Nothing for anything else (an empty text too).
    static std::optional<Moment> Parse(std::string_view text);
};
