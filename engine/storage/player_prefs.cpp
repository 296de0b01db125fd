/*
 * Keeps the preferences in a map that the first access fills from the JSON file and later reads
 * are answered from. SetFloat and DeleteAll change the map, then write the whole file again, while
 * Reload only drops the map. Save does not fill the map itself, so its callers have to go through
 * Values first.
 */
#include "engine/storage/player_prefs.h"

#include <filesystem>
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

// A handful of floats; a file past this is not ours, and is read no further.
constexpr size_t kMostFileBytes = 64 * 1024;

std::map<std::string, float>& Values() {
    if (values) return *values;
    // Set before the file is read, so a missing or unreadable file is not tried again until
    // Reload.
    values.emplace();
    const std::string path = PrefsPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return *values;
    std::string why;
    nlohmann::json j;
    if (auto text = ReadFileAtMost(path, kMostFileBytes, &why)) {
        // Parses without exceptions: bad syntax gives a discarded value, which is no object and so
        // takes the same way out as a failed read, where j is still null.
        j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object()) why = "it is not a JSON object";
    }
    if (!j.is_object()) {
        const std::string aside = MoveAside(path, "unreadable");
        LogError("Preferences file " + path + " is not readable (" + why + ")" +
                 (aside.empty() ? "" : ", kept aside as " + aside));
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
    // Values loads the file first, so an unreadable one is moved aside before Save writes an empty
    // object in its place.
    Values().clear();
    Save();
}

void PlayerPrefs::Reload() { values.reset(); }

}  // namespace engine
