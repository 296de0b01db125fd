#pragma once
#include <string>

#include "game/catalogue/levels_database.h"
#include "game/catalogue/serializable_list.h"
#include "game/catalogue/song.h"

// Authoring: exports the catalogue as the JSON resource "Databases/Games", which the song menu can
// list instead of the data asset.
class DBCreation {
  public:
    const LevelsDatabase* levelsDB = nullptr;
    // What the export fills. It is not cleared between exports, so a second export in one session
    // writes every entry twice, the first export's entries first.
    SerializableList<Song> songs;

    // Appends one Song per catalogue entry and replaces <data
    // folder>/Resources/Databases/Games.json with `songs`. An entry without an icon stops the
    // export before `songs` or the file change, so the previous export stays in place; so does a
    // failed write. Returns false with a message then.
    bool CreateDatabases(std::string* error = nullptr);

    static Song ToSong(const Menu::Game& game);
};
