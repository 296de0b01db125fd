#include "app/game/scratch_data.h"

#include <stdlib.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace app {

std::unique_ptr<ScratchData> ScratchData::Make(const std::string& dataDir,
                                               const std::string& parent, std::string* error) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    std::string pattern = parent + "/replay-data-XXXXXX";
    // mkdtemp replaces the X's in place, so from here on pattern is the new folder's real path.
    if (ec || !mkdtemp(pattern.data())) {
        if (error) *error = "cannot make a folder in " + parent;
        return nullptr;
    }
    // Owned before the copying starts, so the early returns below also remove a half-filled
    // folder.
    std::unique_ptr<ScratchData> scratch(new ScratchData(pattern));
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = fs::path(pattern) / it->path().filename();
        if (it->is_directory(ec)) {
            if (it->path().filename() != "Replays")
                fs::create_directory_symlink(it->path(), target, ec);
        } else if (it->is_regular_file(ec)) {
            fs::copy_file(it->path(), target, ec);
        }
        if (ec) {
            if (error) *error = "cannot copy " + it->path().string() + ": " + ec.message();
            return nullptr;
        }
    }
    // Reached with an error when the folder could not be opened or advanced through; both end the
    // loop.
    if (ec) {
        if (error) *error = "cannot read " + dataDir + ": " + ec.message();
        return nullptr;
    }
    return scratch;
}

ScratchData::~ScratchData() {
    std::error_code ec;
    fs::remove_all(path_, ec);  // the links go, not what they lead to
}

}  // namespace app
