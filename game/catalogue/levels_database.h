#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/game.h"

// The catalogue: every song the game offers, in catalogue order. A song's position here is its
// level id everywhere in the game. Read-only while the game runs.
class LevelsDatabase {
  public:
    std::vector<Menu::Game> levels;

    int levelsCount() const { return static_cast<int>(levels.size()); }
    // A copy of entry `index`, a level id taken from this catalogue; an id outside it is logged
    // and gives an empty entry (no slug, no picture).
    Menu::Game GetLevel(int index) const;

    // The shipped data asset "Databases/LevelsDatabase" (a JSON file among the resources):
    // {"levels":[{"slug","Name",...,"Icon":"Sprites/Songs/<slug>",...,"difficulty":0,"mood":3,...}]}.
    // Icons are loaded as resource pictures; an entry whose picture is missing is kept without one
    // (and logged). A broken document gives false and a message naming the entry at fault.
    static bool LoadFromText(std::string_view json, LevelsDatabase& out, std::string* error);
    static bool LoadFromFile(const std::string& path, LevelsDatabase& out, std::string* error);
    // The shipped catalogue, followed by the player's own songs (own_songs.h).
    static bool LoadShipped(LevelsDatabase& out, std::string* error);
};
