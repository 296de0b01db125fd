/*
 * Keeps the saved replays as numbered files, with no index beside them: number and level are read
 * back from the file names on each call. Save lists the folder to find the next number, writes the
 * file, then has Prune list it again so that the new file counts towards the size. Both rely on
 * List giving the lowest number first.
 */
#include "game/play/replay_folder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMaxBytesKey = "replays.maxFolderBytes";
constexpr uintmax_t kDefaultMaxBytes = 4u << 20;

template <typename T>
bool ReadDigits(std::string_view text, T& out) {
    // Eighteen digits at most keeps the number far from the top of 64 bits, so the one added in
    // Save cannot wrap.
    if (text.empty() || text.size() > 18) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be digits: "12a" stops at the a and is refused, as is a level id too
    // large for its type.
    return ec == std::errc() && end == text.data() + text.size();
}

// "<number>-<levelId>-<slug>.json"
bool ParseName(const std::string& name, ReplayFolder::File& file) {
    if (name.size() < 5 || !name.ends_with(".json")) return false;
    // From "000012-7-my_song.json" come number 12 and level 7. Later dashes belong to the slug,
    // which is not checked.
    const size_t first = name.find('-');
    if (first == std::string::npos) return false;
    const size_t second = name.find('-', first + 1);
    if (second == std::string::npos) return false;
    const std::string_view view(name);
    return ReadDigits(view.substr(0, first), file.number) &&
           ReadDigits(view.substr(first + 1, second - first - 1), file.levelId) &&
           file.levelId >= 0;
}

// The slug as it may stand in a file name: letters, digits and '_' only.
std::string NamePart(const std::string& slug) {
    std::string out;
    for (char c : slug.substr(0, 40))
        out += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    return out.empty() ? "song" : out;
}

}  // namespace

std::string ReplayFolder::Path() { return engine::Paths::persistentDataPath() + "/Replays"; }

std::vector<ReplayFolder::File> ReplayFolder::List(const std::string& folder) {
    std::vector<File> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error while walking ends the walk
    // with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        File file;
        if (!it->is_regular_file(ec) || !ParseName(it->path().filename().string(), file)) continue;
        file.path = it->path().string();
        file.bytes = it->file_size(ec);
        if (ec) {
            ec.clear();
            continue;
        }
        files.push_back(std::move(file));
    }
    // Sorted by number and not by name: 1000000 follows 999999, though as text it would come
    // first.
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.number < b.number; });
    return files;
}

std::string ReplayFolder::Save(const std::string& folder, const Replay& replay, uintmax_t maxBytes,
                               std::string* error) {
    const std::vector<File> files = List(folder);
    const uint64_t number = files.empty() ? 1 : files.back().number + 1;
    std::string digits = std::to_string(number);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    const std::string path = folder + "/" + digits + "-" + std::to_string(replay.levelId) + "-" +
                             NamePart(replay.slug) + ".json";
    std::string why;
    if (!engine::WriteFileAtomic(path, ReplayToJson(replay), &why)) {
        if (error) *error = path + ": " + why;
        return {};
    }
    // Only after the write has succeeded, so a failed save costs no older replay.
    Prune(folder, maxBytes);
    return path;
}

void ReplayFolder::Prune(const std::string& folder, uintmax_t maxBytes) {
    std::vector<File> files = List(folder);
    uintmax_t total = 0;
    std::map<int32_t, uint64_t> newest;  // level id -> number of its last replay
    for (const File& f : files) {
        total += f.bytes;
        newest[f.levelId] = std::max(newest[f.levelId], f.number);
    }
    // With replays of songs 7, 7 and 9 at 2 MB each and a limit of 3 MB, the first goes and 4 MB
    // stay, as the other two are the last of their songs.
    for (const File& f : files) {
        if (total <= maxBytes) break;
        if (newest[f.levelId] == f.number) continue;
        std::error_code ec;
        if (fs::remove(f.path, ec)) {
            // Only what was really deleted is taken off, so after a failure the next oldest is
            // tried.
            total -= f.bytes;
        } else {
            engine::LogError("Replay " + f.path + " not pruned: " + ec.message());
        }
    }
}

uintmax_t ReplayFolder::MaxBytesSetting() {
    // Asked first so that a size of 0 set by the player is not mistaken for a missing one.
    if (!engine::Settings::Has(kMaxBytesKey)) return kDefaultMaxBytes;
    const int bytes = engine::Settings::GetInt(kMaxBytesKey);
    // A negative size is refused when the settings are read; here it keeps only the last ones.
    return bytes > 0 ? static_cast<uintmax_t>(bytes) : 0;
}
