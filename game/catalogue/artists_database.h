#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/artist.h"

// Everyone who performs the catalogue's songs; `Game::artists` holds positions in this list.
class ArtistsDatabase {
  public:
    std::vector<ArtistsSystem::Artist> artists;

    int artistsCount() const { return static_cast<int>(artists.size()); }
    // A copy of entry `index`, 0 .. artistsCount() - 1; a position outside is logged and gives an
    // empty entry.
    ArtistsSystem::Artist GetArtist(int index) const;

    // The shipped data asset "Databases/ArtistsDatabase":
    // {"artists":[{"slug","name","channelLink","isProducer","Icon":["Sprites/Artists/..",..],
    // "description":[..]}]}. Pictures as for the catalogue: a missing one is left out and logged.
    static bool LoadFromText(std::string_view json, ArtistsDatabase& out, std::string* error);
    static bool LoadFromFile(const std::string& path, ArtistsDatabase& out, std::string* error);
    static bool LoadShipped(ArtistsDatabase& out, std::string* error);
};
