#include "game/profile/save_manager.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "game/profile/player.h"
#include "game/profile/player_data_file.h"
#include "game/profile/progress_file.h"

namespace {

// A file that exists but is of no use: kept next to the original and logged, so that the next
// save cannot replace it unnoticed.
void SetAside(const std::string& path, const std::string& what, const std::string& why,
              const std::string& startsWith) {
    const std::string aside = engine::MoveAside(path, SaveManager::kUnreadableSuffix);
    if (aside.empty())
        engine::LogError(what + " " + path + " cannot be read (" + why +
                         ") and could not be moved aside; " + startsWith);
    else
        engine::LogError(what + " " + path + " cannot be read (" + why + "); kept as " + aside +
                         "; " + startsWith);
}

// The whole file, or nothing when there is none; an existing file that cannot be opened is set
// aside like a broken one.
std::optional<std::string> ReadExisting(const std::string& path, const std::string& what,
                                        const std::string& startsWith) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::optional<std::string> bytes = engine::ReadFile(path);
    if (!bytes) SetAside(path, what, "it cannot be opened", startsWith);
    return bytes;
}

}  // namespace

std::string SaveManager::PlayerDataPath() {
    return engine::Paths::persistentDataPath() + kPlayerFile;
}

std::string SaveManager::ProgressPath() {
    return engine::Paths::persistentDataPath() + kProgressFile;
}

bool SaveManager::SavePlayerData(const Player& player) {
    const PlayerData snapshot(player);
    const std::string bytes =
        player_data_file::Encode(snapshot, engine::Settings::GetString("save.libraryName"));
    std::string error;
    if (engine::WriteFileAtomic(PlayerDataPath(), bytes, &error)) return true;
    engine::LogError("The player profile was not saved: " + error);
    return false;
}

std::optional<PlayerData> SaveManager::LoadPlayerData() {
    const std::string path = PlayerDataPath();
    const char* what = "Save file";
    const char* startsWith = "starting as a new player";
    const std::optional<std::string> bytes = ReadExisting(path, what, startsWith);
    if (!bytes) return std::nullopt;
    std::string error;
    std::optional<PlayerData> data = player_data_file::Decode(*bytes, &error);
    if (!data) SetAside(path, what, error, startsWith);
    return data;
}

bool SaveManager::SaveProgress(const Progress& progress) {
    std::string error;
    if (engine::WriteFileAtomic(ProgressPath(), progress_file::Encode(progress), &error))
        return true;
    engine::LogError("The song progress was not saved: " + error);
    return false;
}

std::optional<Progress> SaveManager::LoadProgress() {
    const std::string path = ProgressPath();
    const char* what = "Progress file";
    const char* startsWith = "starting with no song progress";
    const std::optional<std::string> text = ReadExisting(path, what, startsWith);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<Progress> progress = progress_file::Decode(*text, &error);
    if (!progress) SetAside(path, what, error, startsWith);
    return progress;
}
