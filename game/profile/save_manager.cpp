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

// The decoded file, or nothing when there is none. An existing file that cannot be opened or
// decoded is set aside; `what` names the file and `startsWith` what the game does instead.
template <class Decode>
auto LoadOrSetAside(const std::string& path, const std::string& what, const std::string& startsWith,
                    Decode decode) -> decltype(decode("", nullptr)) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string error;
    const std::optional<std::string> bytes =
        engine::ReadFileAtMost(path, SaveManager::kMostFileBytes, &error);
    if (!bytes) {
        SetAside(path, what, error, startsWith);
        return std::nullopt;
    }
    auto record = decode(*bytes, &error);
    if (!record) SetAside(path, what, error, startsWith);
    return record;
}

bool Write(const std::string& path, const std::string& bytes, const std::string& what) {
    std::string error;
    if (engine::WriteFileAtomic(path, bytes, &error)) return true;
    engine::LogError(what + " was not saved: " + error);
    return false;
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
    return Write(
        PlayerDataPath(),
        player_data_file::Encode(snapshot, engine::Settings::GetString("save.libraryName")),
        "The player profile");
}

std::optional<PlayerData> SaveManager::LoadPlayerData() {
    return LoadOrSetAside(PlayerDataPath(), "Save file", "starting as a new player",
                          player_data_file::Decode);
}

bool SaveManager::SaveProgress(const Progress& progress) {
    return Write(ProgressPath(), progress_file::Encode(progress), "The song progress");
}

std::optional<Progress> SaveManager::LoadProgress() {
    return LoadOrSetAside(ProgressPath(), "Progress file", "starting with no song progress",
                          progress_file::Decode);
}
