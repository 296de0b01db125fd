#include "engine/storage/player_prefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace engine {
namespace {
std::optional<std::map<std::string, float>> values;

std::string PrefsPath() { return Paths::persistentDataPath() + "/prefs.json"; }

std::map<std::string, float>& Values() {
    if (values) return *values;
    values.emplace();
    const std::string path = PrefsPath();
    auto text = ReadFile(path);
    if (!text) return *values;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        LogError("Preferences file is not readable, kept aside as " +
                 MoveAside(path, "unreadable"));
        return *values;
    }
    for (auto& [k, v] : j.items())
        if (v.is_number()) (*values)[k] = v.get<float>();
    return *values;
}

void Save() {
    std::string out = "{";
    bool first = true;
    for (auto& [k, v] : *values) {
        if (!first) out += ',';
        first = false;
        json::AppendString(out, k);
        out += ':';
        json::AppendNumber(out, v);
    }
    out += '}';
    std::string error;
    if (!WriteFileAtomic(PrefsPath(), out, &error)) LogError("Preferences not saved: " + error);
}
}  // namespace

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it == v.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Values()[key] = value;
    Save();
}

bool PlayerPrefs::HasKey(const std::string& key) { return Values().count(key) > 0; }

void PlayerPrefs::DeleteAll() {
    Values().clear();
    Save();
}

void PlayerPrefs::Reload() { values.reset(); }

}  // namespace engine
