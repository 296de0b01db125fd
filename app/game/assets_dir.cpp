/*
 * Tries three places in turn; only the build's folder is checked for existence, and an empty
 * ZARVELLO_ASSETS counts as unset.
 */
#include "app/game/assets_dir.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace app {

std::string FindAssetsDir() {
    if (const char* env = std::getenv("ZARVELLO_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (fs::is_directory(ZARVELLO_ASSETS_DIR, ec)) return ZARVELLO_ASSETS_DIR;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("assets") : (exe.parent_path() / "assets").string();
}

}  // namespace app
