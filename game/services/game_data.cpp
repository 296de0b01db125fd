/*
 * Turns the update document's text into its three string fields, reporting bad input through the
 * return value.
 */
#include "game/services/game_data.h"

#include <nlohmann/json.hpp>

namespace UpgradeSystem {

bool GameData::FromJson(std::string_view text, GameData& out, std::string* error) {
    // The false argument makes a parse error return a discarded value instead of throwing.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    // Cleared only after the checks, so rejected text leaves out untouched.
    out = {};
    auto take = [&j](const char* key, std::string& field) {
        if (auto it = j.find(key); it != j.end() && it->is_string()) field = it->get<std::string>();
    };
    take("Description", out.Description);
    take("Version", out.Version);
    take("Url", out.Url);
    return true;
}

}  // namespace UpgradeSystem
