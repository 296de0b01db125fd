/*
 * Turns JSON text into the plain variant tree that callers walk, keeping the parsing library out
 * of the header. The library parses first, with a callback that watches the depth, and a recursive
 * pass then copies its tree into ours. A failure gives no value and, if the caller passed a
 * string, a reason in it.
 */
#include "platform/social/json_value.h"

#include <nlohmann/json.hpp>

namespace platform::social {
namespace {

constexpr int kMaxDepth = 64;

bool Convert(const nlohmann::json& in, JsonValue& out, int depth) {
    // The root is level 0, so a number inside 64 nested arrays sits at level 64 and passes, while
    // one more array around it fails.
    if (depth > kMaxDepth) return false;
    switch (in.type()) {
        case nlohmann::json::value_t::null:
            out.value = nullptr;
            return true;
        case nlohmann::json::value_t::boolean:
            out.value = in.get<bool>();
            return true;
        case nlohmann::json::value_t::string:
            out.value = in.get<std::string>();
            return true;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            // All numbers become doubles, so whole numbers above 2^53 can lose their last digits:
            // 9007199254740993 is kept as 9007199254740992.
            out.value = in.get<double>();
            return true;
        case nlohmann::json::value_t::array: {
            JsonValue::Array items;
            items.reserve(in.size());
            for (const auto& item : in) {
                if (!Convert(item, items.emplace_back(), depth + 1)) return false;
            }
            out.value = std::move(items);
            return true;
        }
        case nlohmann::json::value_t::object: {
            JsonValue::Object members;
            for (const auto& [key, item] : in.items()) {
                if (!Convert(item, members[key], depth + 1)) return false;
            }
            out.value = std::move(members);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

// The pointer reaches into this value's own map, so it is good only while the value lives and the
// member stays in place.
const JsonValue* JsonValue::Get(const std::string& key) const {
    const Object* object = AsObject();
    if (!object) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &it->second;
}

std::string JsonValue::ToText() const {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const auto* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
    return {};
}

std::optional<JsonValue> DeserializeJson(std::string_view text, std::string* error) {
    // The parser's own depth counting keeps a deep document from reaching the converter.
    bool tooDeep = false;
    nlohmann::json parsed = nlohmann::json::parse(
        text,
        [&](int d, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (d > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // This test comes first because values the callback refuses are dropped without a parse error,
    // and what is left could pass for a smaller valid document.
    if (tooDeep) {
        if (error) *error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    // Parsing runs with exceptions off, so a syntax error shows up as a discarded value.
    if (parsed.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    JsonValue out;
    if (!Convert(parsed, out, 0)) {
        if (error) *error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    return out;
}

}  // namespace platform::social
