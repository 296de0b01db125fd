#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/fields.h"

// The JSON utility for records with public fields: compact output, keys in field declaration order,
// floats and doubles as the shortest text that reads back to the same value, enums as integers.
// Reading fills the fields whose keys are present and leaves the others as they were.
namespace engine::json {

void AppendNumber(std::string& out, float v);
void AppendNumber(std::string& out, double v);
void AppendString(std::string& out, std::string_view s);

// A number's text written at `at`, which has room for kNumberRoom characters; returns its end.
// Integers as std::to_string writes them, floats and doubles as AppendNumber.
inline constexpr size_t kNumberRoom = 32;
char* WriteNumber(char* at, float v);
char* WriteNumber(char* at, double v);
template <class T>
requires std::is_integral_v<T>
char* WriteNumber(char* at, T v) { return std::to_chars(at, at + kNumberRoom, v).ptr; }

// An integer in decimal, as std::to_string writes it.
template <class T>
void AppendInteger(std::string& out, T v) {
    char buf[kNumberRoom];
    out.append(buf, WriteNumber(buf, v));
}

template <class T>
void AppendValue(std::string& out, const T& v);

template <class T>
void AppendValue(std::string& out, const std::vector<T>& list) {
    out += '[';
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // A list of numbers (a chart's thousands of times) is written a piece at a time.
        char piece[4096];
        char* at = piece;
        for (size_t i = 0; i < list.size(); ++i) {
            if (piece + sizeof piece - at < static_cast<long>(kNumberRoom + 1)) {
                out.append(piece, at);
                at = piece;
            }
            if (i) *at++ = ',';
            at = WriteNumber(at, list[i]);
        }
        out.append(piece, at);
    } else {
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            AppendValue(out, static_cast<const T&>(list[i]));
        }
    }
    out += ']';
}

template <class T>
void AppendValue(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        AppendInteger(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        AppendInteger(out, v);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendNumber(out, v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        AppendString(out, v);
    } else if constexpr (Record<T>) {
        out += '{';
        bool first = true;
        v.VisitFields([&](const char* name, const auto& field) {
            if (!first) out += ',';
            first = false;
            AppendString(out, name);
            out += ':';
            AppendValue(out, field);
        });
        out += '}';
    } else {
        static_assert(sizeof(T) == 0, "type not supported by the JSON utility");
    }
}

template <class T>
std::string ToJson(const T& record) {
    std::string out;
    AppendValue(out, record);
    return out;
}

// Whether a JSON integer fits the integer type T. The document holds it as a 64-bit signed or
// unsigned number; a reader that narrowed it silently would read 4294967361 as 65.
template <class T>
bool FitsInteger(const nlohmann::json& j) {
    if (j.is_number_unsigned()) return std::in_range<T>(j.get<uint64_t>());
    return std::in_range<T>(j.get<int64_t>());
}

// What a number out of range reads as in a message: "noteNumbers[3]: 4294967361 is out of range
// for a 32-bit integer".
std::string OutOfRange(const std::string& path, const nlohmann::json& j, int bits, bool isSigned);

// Reading: `path` names the place of a type mismatch or of a value out of range in the error
// message ("list[3].slug").
template <class T>
bool ReadValue(const nlohmann::json& j, T& out, const std::string& path, std::string& error);

template <class T>
bool ReadValue(const nlohmann::json& j, std::vector<T>& out, const std::string& path,
               std::string& error) {
    if (!j.is_array()) {
        error = path + ": expected an array";
        return false;
    }
    std::vector<T> list(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadValue(j[i], list[i], path + "[" + std::to_string(i) + "]", error)) return false;
    out = std::move(list);
    return true;
}

template <class T>
bool ReadValue(const nlohmann::json& j, T& out, const std::string& path, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return error = path + ": expected true or false", false;
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if (!j.is_number_integer()) return error = path + ": expected an integer", false;
        if (!FitsInteger<U>(j))
            return error = OutOfRange(path, j, sizeof(U) * 8, std::is_signed_v<U>), false;
        out = static_cast<T>(j.get<U>());
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return error = path + ": expected an integer", false;
        if (!FitsInteger<T>(j))
            return error = OutOfRange(path, j, sizeof(T) * 8, std::is_signed_v<T>), false;
        out = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return error = path + ": expected a number", false;
        // A number past the type's range would become an infinity.
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<T>::max())
            return error = path + ": " + j.dump() + " is out of range for a " +
                           (sizeof(T) == 4 ? "float" : "double"),
                   false;
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) return out.clear(), true;
        if (!j.is_string()) return error = path + ": expected a string", false;
        out = j.get<std::string>();
    } else if constexpr (Record<T>) {
        if (!j.is_object())
            return error = (path.empty() ? "document" : path) + ": expected an object", false;
        bool ok = true;
        out.VisitFields([&](const char* name, auto& field) {
            if (!ok) return;
            auto it = j.find(name);
            if (it == j.end()) return;
            ok = ReadValue(*it, field, path.empty() ? name : path + "." + name, error);
        });
        return ok;
    } else {
        static_assert(sizeof(T) == 0, "type not supported by the JSON utility");
    }
    return true;
}

// Parses `text` into `out`. On failure returns false, leaves a message in `error` (when given)
// and `out` may be partly filled: callers that must not keep half a record read into a copy.
template <class T>
bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
    std::string message;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        message = "not valid JSON";
    } else if (ReadValue(j, out, "", message)) {
        return true;
    }
    if (error) *error = message;
    return false;
}

}  // namespace engine::json
