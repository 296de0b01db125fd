/*
 * Builds the song catalogue from JSON and answers lookups by position. A file's text is parsed
 * into plain asset records, each is checked and turned into an entry with its picture loaded, and
 * the finished list replaces the caller's in one move. The player's own songs are appended only
 * after that has succeeded.
 */
#include "game/catalogue/levels_database.h"

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/catalogue/database_assets.h"
#include "game/catalogue/own_songs.h"

Menu::Game LevelsDatabase::GetLevel(int index) const {
    // A level id normally comes from this catalogue, but the one in a save file may be from a
    // longer catalogue of another version, or damaged; reading past the list would crash the game.
    if (index < 0 || index >= levelsCount()) {
        engine::LogError("Song " + std::to_string(index) +
                         " is not in the catalogue (level ids 0 to " +
                         std::to_string(levelsCount() - 1) + "); an empty entry stands for it");
        return {};
    }
    return levels[static_cast<size_t>(index)];
}

bool LevelsDatabase::LoadFromText(std::string_view json, LevelsDatabase& out, std::string* error) {
    catalogue_assets::LevelsAsset asset;
    std::string message;
    if (!engine::json::FromJson(json, asset, &message)) {
        if (error) *error = "levels database: " + message;
        return false;
    }
    LevelsDatabase db;
    for (size_t i = 0; i < asset.levels.size(); ++i) {
        catalogue_assets::GameAsset& a = asset.levels[i];
        // Built before the slug is moved out of the record below, since both the range error and
        // the picture's log message need it.
        const std::string where = "levels[" + std::to_string(i) + "] \"" + a.slug + "\"";
        // Everything downstream indexes label tables by these two values.
        if (!Menu::IsValid(a.difficulty) || !Menu::IsValid(a.mood)) {
            if (error) *error = "levels database: " + where + ": difficulty or mood out of range";
            return false;
        }
        // The values are matched to the fields of Menu::Game by position, so their order must
        // follow that struct; two neighbouring flags swapped would still compile.
        db.levels.push_back({std::move(a.slug), std::move(a.Name), std::move(a.Description),
                             catalogue_assets::LoadPicture(a.Icon, "levels database: " + where),
                             a.duration, a.bpm, a.isAd, a.isCoin, a.isGem, a.online, a.difficulty,
                             a.mood, std::move(a.artists), std::move(a.artistsSlugs)});
    }
    out = std::move(db);
    return true;
}

bool LevelsDatabase::LoadFromFile(const std::string& path, LevelsDatabase& out,
                                  std::string* error) {
    return catalogue_assets::LoadFile(path, out, error, &LevelsDatabase::LoadFromText);
}

bool LevelsDatabase::LoadShipped(LevelsDatabase& out, std::string* error) {
    if (!LoadFromFile(engine::Resources::root() + "/Databases/LevelsDatabase.json", out, error))
        return false;
    // Own songs go last so that shipped ids do not depend on them: with 40 shipped entries the
    // first own song is id 40. As the load replaced the whole list, loading again does not add
    // them twice.
    own_songs::AppendTo(out);
    return true;
}
