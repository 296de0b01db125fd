/*
 * Builds the whole export in memory before anything lasting changes. CreateDatabases copies each
 * catalogue entry out of the database, turns it into a Song with ToSong, joins the new songs to a
 * copy of the list from earlier exports and writes that copy. Only after the write has succeeded
 * does the copy become the member list, so file and list stay in step.
 */
#include "game/catalogue/db_creation.h"

#include "engine/json/json_utility.h"
#include "engine/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

// The values are matched to Song by position, so a change to the order of its fields must be
// repeated here. Difficulty and mood leave as names, not numbers (Mood::Hero becomes "Hero"), and
// a value outside its enumeration becomes an empty string.
Song DBCreation::ToSong(const Menu::Game& game) {
    return {game.slug,
            game.Name,
            game.Description,
            game.Icon ? game.Icon->name : std::string(),
            game.duration,
            game.bpm,
            game.isAd,
            game.isCoin,
            game.isGem,
            game.online,
            std::string(Menu::NameOf(game.difficulty)),
            std::string(Menu::NameOf(game.mood)),
            game.artists,
            game.artistsSlugs};
}

bool DBCreation::CreateDatabases(std::string* error) {
    auto fail = [&](const std::string& message) {
        engine::LogError(message);
        if (error) *error = message;
        return false;
    };
    if (!levelsDB) return fail("Catalogue export: no levels database");

    std::vector<Song> made;
    for (int i = 0; i < levelsDB->levelsCount(); ++i) {
        const Menu::Game game = levelsDB->GetLevel(i);
        if (!game.Icon)
            return fail("Catalogue export: entry " + std::to_string(i) + " \"" + game.slug +
                        "\" has no icon; nothing was written");
        made.push_back(ToSong(game));
    }

    SerializableList<Song> next = songs;
    next.list.insert(next.list.end(), made.begin(), made.end());
    // Written in one step (temporary file, then rename) so the old export is replaced, never lost
    // halfway.
    const std::string path = engine::Paths::dataPath() + "/Resources/Databases/Games.json";
    std::string writeError;
    if (!engine::WriteFileAtomic(path, engine::json::ToJson(next), &writeError))
        return fail("Catalogue export: " + writeError);
    songs = std::move(next);
    return true;
}
