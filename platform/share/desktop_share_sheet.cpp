/*
 * Stands in for a share sheet by writing files. One time stamp is taken per share and goes into
 * each name, a free name is looked up per file, and the copy is written before its note. The error
 * string doubles as the success flag: it is cleared first and read at the end to choose the
 * result. The callback runs before the call returns.
 */
#include "platform/share/desktop_share_sheet.h"

#include <ctime>
#include <filesystem>
#include <utility>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace platform::share {
namespace {

namespace fs = std::filesystem;

// Hyphens replace the clock's colons, which some file systems refuse in names. With a four-digit
// year the text is 19 characters, well within the buffer.
std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// "<stem> <stamp><ext>", or "<stem> <stamp> (2)<ext>" and on when that is taken. Only the file's
// own name is used, so a request cannot place a copy outside the folder.
fs::path FreeName(const fs::path& folder, const fs::path& source, const std::string& stamp) {
    const std::string stem = source.stem().string(), ext = source.extension().string();
    fs::path candidate = folder / (stem + " " + stamp + ext);
    std::error_code ec;
    // A name is taken when either the copy or its note exists, as both get written. Sharing
    // photo.png twice within one second gives "photo <stamp>.png" and then "photo <stamp>
    // (2).png".
    for (int n = 2;
         fs::exists(candidate, ec) || fs::exists(fs::path(candidate).replace_extension(".txt"), ec);
         ++n)
        candidate = folder / (stem + " " + stamp + " (" + std::to_string(n) + ")" + ext);
    return candidate;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(std::string folder) : folder_(std::move(folder)) {}

std::string DesktopShareSheet::Folder() const {
    return folder_.empty() ? engine::Paths::persistentDataPath() + "/Shared" : folder_;
}

void DesktopShareSheet::Share(const ShareRequest& request, ShareCallback onDone) {
    lastError_.clear();
    const fs::path folder = Folder();
    const std::string stamp = LocalStamp();
    const std::string note = request.subject + "\n" + request.text + "\n" + request.url + "\n";
    std::string target;
    for (const std::string& file : request.files) {
        const auto bytes = engine::ReadFile(file);
        if (!bytes) {
            lastError_ = file + ": cannot be read";
            break;
        }
        const fs::path copy = FreeName(folder, fs::path(file).filename(), stamp);
        // The first failure ends the loop, but files copied before it stay in the folder.
        if (!engine::WriteFileAtomic(copy.string(), *bytes, &lastError_) ||
            !engine::WriteFileAtomic(fs::path(copy).replace_extension(".txt").string(), note,
                                     &lastError_))
            break;
        // With several files, the first copy's path is the one reported.
        if (target.empty()) target = copy.string();
    }
    // A share of text alone keeps just the note.
    if (request.files.empty()) {
        const fs::path alone = FreeName(folder, "share.txt", stamp);
        if (engine::WriteFileAtomic(alone.string(), note, &lastError_)) target = alone.string();
    }
    const bool shared = lastError_.empty();
    if (onDone)
        onDone(shared ? ShareResult::Shared : ShareResult::NotShared,
               shared ? target : std::string());
}

}  // namespace platform::share
