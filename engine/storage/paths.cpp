/*
 * Holds the folder paths in file-wide strings and hands them out by reference, so a later setter
 * also changes what an earlier reference shows. They start empty: the setters or
 * SetDesktopDefaults must run before the paths are used.
 */
#include "engine/storage/paths.h"

#include <cstdlib>

namespace engine {
namespace {
std::string persistent, cache, streaming, data;

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : fallback;
}
}  // namespace

const std::string& Paths::persistentDataPath() { return persistent; }
const std::string& Paths::temporaryCachePath() { return cache; }
const std::string& Paths::streamingAssetsPath() { return streaming; }
const std::string& Paths::dataPath() { return data; }
void Paths::SetPersistentDataPath(std::string p) { persistent = std::move(p); }
void Paths::SetTemporaryCachePath(std::string p) { cache = std::move(p); }
void Paths::SetStreamingAssetsPath(std::string p) { streaming = std::move(p); }
void Paths::SetDataPath(std::string p) { data = std::move(p); }

void Paths::SetDesktopDefaults(const std::string& compiledAssetsDir) {
    const std::string home = EnvOr("HOME", ".");
    persistent = EnvOr("XDG_DATA_HOME", home + "/.local/share") + "/zarvello";
    cache = EnvOr("XDG_CACHE_HOME", home + "/.cache") + "/zarvello";
    data = EnvOr("ZARVELLO_ASSETS", compiledAssetsDir);
    // Derived from data, so it must follow the line above.
    streaming = data + "/StreamingAssets";
}

}  // namespace engine
