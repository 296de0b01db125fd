#pragma once
// std::to_chars and std::from_chars for every number type, under engine::. Where the standard
// library lacks the floating-point ones (the libc++ of the browser's toolchain), they are made
// here from printf and strtod, giving what the standard's give: the shortest text that reads back
// as the same value (fixed or scientific, whichever is shorter, fixed on a tie), and reading
// without leading blanks, '+' or hexadecimal.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace engine {

using std::from_chars;
using std::to_chars;

// The fallbacks, built everywhere so that a desktop's tests compare them with its library's.
namespace compat_detail {

inline bool ReadsBackAs(const char* text, double value, bool single) {
    if (single) return std::strtof(text, nullptr) == static_cast<float>(value);
    return std::strtod(text, nullptr) == value;
}

inline std::to_chars_result Put(char* first, char* last, const char* text) {
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

inline std::to_chars_result ShortestText(char* first, char* last, double value, bool single) {
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
    // The fewest significant digits that read back as the value, in scientific form.
    const int most = single ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits < most; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (ReadsBackAs(scientific, value, single)) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    // The same digits in fixed form, where that can be the shorter one.
    const char* e = std::strchr(scientific, 'e');
    const int written = e ? std::atoi(e + 1) : 0;
    if (written >= -5 && written < 21) {
        char fixed[64];
        const int decimals = std::max(0, digits - 1 - written);
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
        if (std::strlen(fixed) <= std::strlen(scientific) && ReadsBackAs(fixed, value, single))
            return Put(first, last, fixed);
    }
    return Put(first, last, scientific);
}

inline std::from_chars_result ReadNumber(const char* first, const char* last, double& value,
                                         bool single) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // What std::from_chars refuses and strtod would take: blanks, a '+', hexadecimal digits.
    const bool startsWell =
        p != last && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                      *p == 'I' || *p == 'n' || *p == 'N');
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (!startsWell) return {first, std::errc::invalid_argument};
    const std::string text(first, hex ? p + 1 : last);  // "0x..." reads as its 0
    errno = 0;
    char* end = nullptr;
    const double read = single ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (std::isinf(read) || read == 0))
        return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

}  // namespace compat_detail

#if !defined(__cpp_lib_to_chars)

inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return compat_detail::ShortestText(first, last, value, false);
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return compat_detail::ShortestText(first, last, value, true);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return compat_detail::ReadNumber(first, last, value, false);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    double wide = 0;
    const auto result = compat_detail::ReadNumber(first, last, wide, true);
    if (result.ec == std::errc()) value = static_cast<float>(wide);
    return result;
}
#endif

}  // namespace engine
