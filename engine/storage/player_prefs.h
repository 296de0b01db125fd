#pragma once
#include <string>

namespace engine {

// The persistent key-value store of floats (the music volume lives here). Kept as a small JSON
// document in the persistent data folder and written through at every SetFloat, atomically.
class PlayerPrefs {
  public:
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    // Forgets what was read, so the next access reads the file of the current data folder again.
    static void Reload();
};

}  // namespace engine
