#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/fields.h"
#include "game/catalogue/game.h"
#include "game/catalogue/song_import.h"

class LevelsDatabase;

// The player's own songs, kept in the data folder's "OwnSongs/": "OwnSongs.json" lists them and
// each has its file as the player chose it, copied ("<slug>.mp3"), and its six charts
// ("<slug>.<Difficulty>.json"). They follow the shipped songs in the catalogue, in the order they
// were added: the level id of the k-th is the shipped count + k. A removed song keeps its place
// (marked removed, its files gone), so the songs after it keep their level ids and with them their
// stars and favourite marks.
struct OwnSong {
    std::string slug;  // "own-<n>", never given twice
    std::string title;
    std::string artist;
    float duration = 0;  // seconds
    float bpm = 0;
    double loudnessLufs = 0;
    double gainDb = 0;            // played with this gain, to the loudness of every other song
    std::vector<double> gainsDb;  // the gain's passes through the limiter (ApplyPlayGain)
    bool removed = false;

    ZV_FIELDS(slug, title, artist, duration, bpm, loudnessLufs, gainDb, gainsDb, removed)
};

namespace own_songs {

inline constexpr Menu::LevelDifficulty kPlayedDifficulty = Menu::LevelDifficulty::Medium;

std::string Folder();  // the data folder's "OwnSongs"
std::string AudioPath(const std::string& slug);
std::string ChartPath(const std::string& slug, Menu::LevelDifficulty difficulty);
bool IsOwnSlug(const std::string& slug);

// The list in the data folder. A file that cannot be read is kept aside as
// "OwnSongs.json.unreadable" (and logged), and the list starts empty.
std::vector<OwnSong> Load();

// Keeps a song the import made: copies the file's bytes, writes its charts and adds it to the
// list. Returns its slug, or nothing and a message in `error` (the list is left as it was).
std::optional<std::string> Add(const ImportedSong& song, const std::string& fileBytes,
                               std::string* error);
// The slug the next song added will get.
std::string NextSlug(const std::vector<OwnSong>& songs);

// Takes a song out: its files go, its place stays. False when there is no such song.
bool Remove(const std::string& slug);

// The catalogue entries of the player's songs, after the shipped ones; a removed song's entry has
// no slug.
void AppendTo(LevelsDatabase& catalogue);

// The song of a slug, when it is one of the player's and not removed.
std::optional<OwnSong> Find(const std::string& slug);

}  // namespace own_songs
