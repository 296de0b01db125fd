#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "game/profile/player_data.h"
#include "game/profile/progress.h"

class Player;

// The profile's two files in the persistent data folder. Both are replaced whole and atomically,
// so an interrupted save leaves the previous file. A file that exists but cannot be read is moved
// aside (kept next to it as "<name>.unreadable") and logged, and the caller starts afresh: the
// player's data is never overwritten unnoticed.
class SaveManager {
  public:
    static constexpr const char* kPlayerFile = "/Player.ZVDATA";
    static constexpr const char* kProgressFile = "/ProgressData.json";
    static constexpr const char* kUnreadableSuffix = "unreadable";
    // A save or progress file holds a few kilobytes; a larger one than this is not ours and is
    // not read into memory.
    static constexpr size_t kMostFileBytes = 16 * 1024 * 1024;

    static std::string PlayerDataPath();
    static std::string ProgressPath();

    // Snapshot and write. False, with a logged error, when the file could not be written.
    static bool SavePlayerData(const Player& player);
    // The stored record, or nothing when there is no file or it could not be read.
    static std::optional<PlayerData> LoadPlayerData();

    static bool SaveProgress(const Progress& progress);
    static std::optional<Progress> LoadProgress();
};
