#pragma once
// A folder of the harness's own for what a reader writes (a kept picture), made at the first input
// and set as the temporary cache folder, removed when the run ends; the harness removes what
// each input left there.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/paths.h"

namespace fuzz {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarvello-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        engine::Paths::SetTemporaryCachePath(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

  private:
    std::string path_;
};

inline void UseScratchCache() { static ScratchFolder folder; }

}  // namespace fuzz
