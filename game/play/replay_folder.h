#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/play/replay.h"

// The player's replays: "Replays/" in the data folder, one file per song played, named
// "<number>-<levelId>-<slug>.json" where the number counts up with every replay kept, so the
// names sort from the oldest to the newest whatever the clock says. Files of other names are
// left alone and not counted.
class ReplayFolder {
  public:
    struct File {
        std::string path;
        uint64_t number = 0;
        int32_t levelId = 0;
        uintmax_t bytes = 0;
    };

    // The folder in the current data folder.
    static std::string Path();
    // The replays there, oldest first.
    static std::vector<File> List(const std::string& folder);
    // Writes the replay as the newest (atomically), then prunes the folder to `maxBytes`. The
    // new file's path, or empty with the reason in `error`.
    static std::string Save(const std::string& folder, const Replay& replay, uintmax_t maxBytes,
                            std::string* error);
    // Deletes the oldest replays until the folder holds at most `maxBytes`, but never the newest
    // replay of a song: the last of each song is always kept, even past the size.
    static void Prune(const std::string& folder, uintmax_t maxBytes);
    // The size the settings give the folder ("replays.maxFolderBytes").
    static uintmax_t MaxBytesSetting();
};
