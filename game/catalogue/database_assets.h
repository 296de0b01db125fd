#pragma once
// The shape of the catalogue's data asset files, where pictures are still resource paths.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/fields.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/game.h"

namespace catalogue_assets {

struct GameAsset {
    std::string slug, Name, Description, Icon;
    float duration = 0, bpm = 0;
    bool isAd = false, isCoin = false, isGem = false, online = false;
    Menu::LevelDifficulty difficulty = Menu::LevelDifficulty::Training;
    Menu::Mood mood = Menu::Mood::Happy;
    std::vector<int32_t> artists;
    std::vector<std::string> artistsSlugs;
    ZV_FIELDS(slug, Name, Description, Icon, duration, bpm, isAd, isCoin, isGem, online, difficulty,
              mood, artists, artistsSlugs)
};

struct LevelsAsset {
    std::vector<GameAsset> levels;
    ZV_FIELDS(levels)
};

struct ArtistAsset {
    std::string slug, name, channelLink;
    bool isProducer = false;
    std::vector<std::string> Icon;
    std::vector<std::string> description;
    ZV_FIELDS(slug, name, channelLink, isProducer, Icon, description)
};

struct ArtistsAsset {
    std::vector<ArtistAsset> artists;
    ZV_FIELDS(artists)
};

// Reads a data asset file with `loadFromText`; a message names the file when it cannot be read or
// parsed.
template <class Database>
bool LoadFile(const std::string& path, Database& out, std::string* error,
              bool (*loadFromText)(std::string_view, Database&, std::string*)) {
    const auto text = engine::ReadFile(path);
    std::string message;
    if (!text)
        message = "cannot be read";
    else if (loadFromText(*text, out, &message))
        return true;
    if (error) *error = path + ": " + message;
    return false;
}

// A picture among the resources by its path ("Sprites/Songs/sahra"); null, and logged with
// `owner`, when there is none.
engine::SpritePtr LoadPicture(const std::string& resourcePath, const std::string& owner);

}  // namespace catalogue_assets
