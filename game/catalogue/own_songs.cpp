/*
 * Keeps the player's imported songs in one folder: a JSON list, plus an audio file and six charts
 * for each song. No list is held in memory; each operation that needs it reads it from disk again.
 * Adding writes the song's files first and the list last, while removing marks the list first and
 * deletes the files afterwards, so a listed song is not left without its files by a failed save.
 * Removed songs stay in the list as marked entries, which keeps slugs and catalogue positions
 * steady.
 */
#include "game/catalogue/own_songs.h"

#include <filesystem>

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "game/catalogue/levels_database.h"

namespace own_songs {
namespace {

constexpr const char* kPrefix = "own-";

struct OwnSongsFile {
    std::vector<OwnSong> songs;
    ZV_FIELDS(songs)
};

std::string ListPath() { return Folder() + "/OwnSongs.json"; }

bool Save(const std::vector<OwnSong>& songs, std::string* error) {
    OwnSongsFile file{songs};
    return engine::WriteFileAtomic(ListPath(), engine::json::ToJson(file), error);
}

}  // namespace

std::string Folder() { return engine::Paths::persistentDataPath() + "/OwnSongs"; }
std::string AudioPath(const std::string& slug) { return Folder() + "/" + slug + ".mp3"; }
// For example "own-3.VeryHard.json"; the difficulty must be a valid one, as its name is what keeps
// the six charts apart.
std::string ChartPath(const std::string& slug, Menu::LevelDifficulty difficulty) {
    return Folder() + "/" + slug + "." + std::string(Menu::NameOf(difficulty)) + ".json";
}
bool IsOwnSlug(const std::string& slug) { return slug.rfind(kPrefix, 0) == 0; }

// A missing list simply means no songs yet. An unreadable one is moved out of the way, because the
// next save would otherwise overwrite it.
std::vector<OwnSong> Load() {
    const std::string path = ListPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    const auto text = engine::ReadFile(path);
    OwnSongsFile file;
    std::string error;
    if (!text || !engine::json::FromJson(*text, file, &error)) {
        engine::LogError("OwnSongs.json cannot be read" + (error.empty() ? "" : ": " + error) +
                         "; kept aside as OwnSongs.json.unreadable");
        std::filesystem::rename(path, path + ".unreadable", ec);
        return {};
    }
    return file.songs;
}

// Expects the full list with removed entries included: three entries, one of them removed, still
// give "own-4", so a removed song's slug is not handed out again.
std::string NextSlug(const std::vector<OwnSong>& songs) {
    return kPrefix + std::to_string(songs.size() + 1);
}

std::optional<std::string> Add(const ImportedSong& song, const std::string& fileBytes,
                               std::string* error) {
    std::vector<OwnSong> songs = Load();
    const std::string slug = song.entry.slug;
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    bool written = engine::WriteFileAtomic(AudioPath(slug), fileBytes, error);
    // The six values run from Training to Insane, and charts are indexed by them. The first failed
    // write ends the loop, leaving its message in `error`.
    for (int d = 0; written && d < 6; ++d)
        written =
            engine::WriteFileAtomic(ChartPath(slug, static_cast<Menu::LevelDifficulty>(d)),
                                    WriteLevelJson(song.charts[static_cast<size_t>(d)]), error);
    OwnSong own{slug,           song.entry.Name,
                song.artist,    song.entry.duration,
                song.entry.bpm, song.loudness.integratedLufs,
                song.gainDb,    song.gainsDb,
                false};
    songs.push_back(own);
    // When a file failed, the list is not saved at all; the entry was added only to the local
    // copy, so the list on disk is unchanged.
    if (!written || !Save(songs, error)) {
        // Nothing half-added stays: the files written go again.
        std::filesystem::remove(AudioPath(slug), ec);
        for (int d = 0; d < 6; ++d)
            std::filesystem::remove(ChartPath(slug, static_cast<Menu::LevelDifficulty>(d)), ec);
        return std::nullopt;
    }
    return slug;
}

bool Remove(const std::string& slug) {
    std::vector<OwnSong> songs = Load();
    for (OwnSong& s : songs) {
        if (s.slug != slug || s.removed) continue;
        s.removed = true;
        std::string error;
        // Nothing is deleted until the mark is on disk; if saving fails, the song stays listed
        // with its audio and charts intact.
        if (!Save(songs, &error)) {
            engine::LogError("Own song " + slug + " cannot be removed: " + error);
            return false;
        }
        std::error_code ec;
        std::filesystem::remove(AudioPath(slug), ec);
        for (int d = 0; d < 6; ++d)
            std::filesystem::remove(ChartPath(slug, static_cast<Menu::LevelDifficulty>(d)), ec);
        return true;
    }
    return false;
}

// A removed song still takes a place, as an entry with no slug or title, so later ids do not
// shift: after 40 shipped songs, "own-3" stays id 42 even when "own-2" is gone.
void AppendTo(LevelsDatabase& catalogue) {
    for (const OwnSong& s : Load()) {
        Menu::Game g;
        if (!s.removed) {
            g.slug = s.slug;
            g.Name = s.title;
            g.Description = s.artist;
            g.duration = s.duration;
            g.bpm = s.bpm;
        }
        g.difficulty = kPlayedDifficulty;
        g.mood = Menu::Mood::Play;
        catalogue.levels.push_back(std::move(g));
    }
}

std::optional<OwnSong> Find(const std::string& slug) {
    for (OwnSong& s : Load())
        if (s.slug == slug && !s.removed) return s;
    return std::nullopt;
}

}  // namespace own_songs
