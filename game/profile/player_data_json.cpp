#include "game/profile/player_data_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/json/json_utility.h"

namespace {

template <class T>
nlohmann::ordered_json ToNode(const T& v) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN or infinity, but a save file can hold them (the .NET game reads them
        // back from ours as such): they print as the names .NET gives them, never as a number
        // that looks real.
        if (std::isnan(v)) return "NaN";
        if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        // The shortest text that reads back to the same float, not the float widened to double
        // (80.1f would print as 80.09999847412109).
        std::string text;
        engine::json::AppendNumber(text, v);
        return nlohmann::ordered_json::parse(text);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return v;
    } else {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& item : v) list.push_back(ToNode(item));
        return list;
    }
}

}  // namespace

std::string PlayerDataToJson(const PlayerData& data, int indent) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    data.VisitFields([&](const char* name, const auto& field) { j[name] = ToNode(field); });
    return j.dump(indent);
}
