#pragma once
#include <string>
#include <vector>

namespace engine {

// The game's settings (content server address, store host, advertisement behaviour, ...), read
// from assets/settings.json at start-up; `--set key=value` overrides a key of that file. The file
// names every key there is, so a misspelt override is refused instead of silently ignored.
class Settings {
  public:
    // Reads the file and applies the overrides. On failure returns false and leaves a message
    // naming the file (or the override) and the problem; the app then stops with exit code 2.
    static bool Load(const std::string& path, const std::vector<std::string>& overrides,
                     std::string* error);
    // Loads a settings document from text (tests), with the same checks.
    static bool LoadText(const std::string& text, const std::string& sourceName,
                         const std::vector<std::string>& overrides, std::string* error);

    static bool Has(const std::string& key);
    // Reading a key the file does not have is a bug: it asserts, and gives the empty value.
    static std::string GetString(const std::string& key);
    static double GetNumber(const std::string& key);
    static int GetInt(const std::string& key);
    static bool GetBool(const std::string& key);

    // Changes a key that exists, keeping its type; used by tests and by `--set`.
    static bool Set(const std::string& key, const std::string& value, std::string* error);
};

}  // namespace engine
