#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::social {

// A JSON document as nested dictionaries and lists, the way the social SDK hands out what the
// service answered.
struct JsonValue {
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue>;
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

    const Object* AsObject() const { return std::get_if<Object>(&value); }
    const Array* AsArray() const { return std::get_if<Array>(&value); }
    // The member `key` of an object, or null.
    const JsonValue* Get(const std::string& key) const;
    // A string as it stands, a number or a boolean as written in JSON, anything else empty.
    std::string ToText() const;
};

// Reads a JSON text; nothing (and the reason in `error`) when it is not JSON or nests deeper than
// 64 levels.
std::optional<JsonValue> DeserializeJson(std::string_view text, std::string* error = nullptr);

}  // namespace platform::social
