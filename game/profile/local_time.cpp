/*
 * Turns moments into the profile's date-time text and back, through the device's local time zone.
 * Writing floors to whole seconds and prints the calendar fields. Reading walks the text with one
 * shared position, checks the ranges and lets mktime turn the local fields into a moment. Now adds
 * offset to the system clock, so NowString is shifted with it.
 */
#include "game/profile/local_time.h"

#include <cstdio>
#include <ctime>

namespace {

// Reads 1 to `maxDigits` digits; false when there is none.
bool ReadNumber(std::string_view text, size_t& at, int maxDigits, int& out) {
    // The position moves past the digits taken and no further: with two digits allowed, "123/"
    // stops at the 3, and the Expect that follows refuses it.
    int digits = 0;
    out = 0;
    while (at < text.size() && digits < maxDigits && text[at] >= '0' && text[at] <= '9') {
        out = out * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    return digits > 0;
}

bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

LocalTime::Moment LocalTime::Now() { return std::chrono::system_clock::now() + offset; }

std::string LocalTime::NowString() { return ToString(Now()); }

std::string LocalTime::ToString(Moment moment) {
    // Flooring goes to the earlier second for moments before 1970 too, where a plain cast would
    // round towards zero.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(moment));
    std::tm local{};
    localtime_r(&t, &local);
    char text[80];  // room for any int the compiler can imagine in each slot
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<LocalTime::Moment> LocalTime::Parse(std::string_view text) {
    size_t at = 0;
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, at, 2, month) || !Expect(text, at, '/') ||
        !ReadNumber(text, at, 2, day) || !Expect(text, at, '/') || !ReadNumber(text, at, 4, year) ||
        !Expect(text, at, ' ') || !ReadNumber(text, at, 2, hour) || !Expect(text, at, ':') ||
        !ReadNumber(text, at, 2, minute) || !Expect(text, at, ':') ||
        !ReadNumber(text, at, 2, second))
        return std::nullopt;
    const std::string_view rest = text.substr(at);
    if (rest == " AM" || rest == " PM") {
        if (hour < 1 || hour > 12) return std::nullopt;
        // The remainder handles the twelves: 12 AM gives 0, 12 PM gives 0 + 12 = 12, and 6 PM
        // gives 6 + 12 = 18.
        hour = hour % 12 + (rest == " PM" ? 12 : 0);
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    // The day is only held to 31 here; the length of the particular month is checked after mktime.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever the local rules say for that day
    const std::time_t t = std::mktime(&local);
    // mktime rolls 02/30 over into March: such a day does not exist.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}
