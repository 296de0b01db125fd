#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/search_text.h"

class ArtistsDatabase;
class LevelsDatabase;

// Finds songs the way players type: an Arabic title however its alefs, hamzas, taa marbuta and
// diacritics are written, a Latin spelling of it ("farah" finds فرح, "ya 7alawa" finds يا حلاوة),
// the song's slug, or an artist's name in either script. Every word typed must be found (in the
// title, the slug or an artist); an empty search finds every song.
class SongSearch {
  public:
    struct Song {
        std::string title;  // Arabic, as the catalogue holds it
        std::string slug;
        std::vector<std::string> artistNames;  // Arabic display names
        std::vector<std::string> artistSlugs;
    };

    // Every song of the catalogue by its level id, with the names of its artists (positions outside
    // the artists list are left out; without a list only the artists' slugs are known).
    static SongSearch FromCatalogue(const LevelsDatabase& levels, const ArtistsDatabase* artists);

    // Songs are numbered in the order they are added: their level ids when added in catalogue
    // order.
    void Add(const Song& song);
    size_t size() const { return entries_.size(); }

    // One flag per song, in the order they were added.
    std::vector<bool> Match(std::string_view query) const;

  private:
    struct Entry {
        std::string text;   // normalised title and artist names, ' ' between words
        std::string latin;  // slug and artist slugs, lower case
        std::vector<search_text::SoundToken> sounds;  // of the title and the artist names
    };
    struct Word {
        std::string text;
        std::vector<search_text::SoundToken> latin;
    };
    static bool Finds(const Entry& entry, const Word& word);

    std::vector<Entry> entries_;
};
