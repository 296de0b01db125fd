#pragma once
#include <memory>
#include <string>

namespace app {

// A copy of the player's data folder for a run that must leave it as it was (a replay played
// back: watching one pays out no coins and counts no song). The files at its top (the save
// file, the progress, the preferences) are copied; its folders (the downloaded songs) are
// reached through links, except the replays. Removed, links and all, when it goes.
class ScratchData {
  public:
    // Made in a new folder under `parent`; null with the reason in `error`.
    static std::unique_ptr<ScratchData> Make(const std::string& dataDir, const std::string& parent,
                                             std::string* error);
    ~ScratchData();
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

    const std::string& path() const { return path_; }

  private:
    explicit ScratchData(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

}  // namespace app
