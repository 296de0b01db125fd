/*
 * Builds a song index and answers each query with one flag per song. Adding a song folds its
 * title, slug and artists into comparable forms, so a search prepares just its own words and tests
 * them against the stored entries. An entry carries no id: its position is the link back to its
 * song, so the adding order must be kept.
 */
#include "game/catalogue/song_search.h"

#include "game/catalogue/artists_database.h"
#include "game/catalogue/levels_database.h"

SongSearch SongSearch::FromCatalogue(const LevelsDatabase& levels, const ArtistsDatabase* artists) {
    SongSearch search;
    for (const Menu::Game& game : levels.levels) {
        Song song{game.Name, game.slug, {}, game.artistsSlugs};
        if (artists)
            for (int32_t a : game.artists)
                if (a >= 0 && a < artists->artistsCount())
                    song.artistNames.push_back(artists->artists[static_cast<size_t>(a)].name);
        search.Add(song);
    }
    return search;
}

void SongSearch::Add(const Song& song) {
    Entry e;
    std::string arabic = song.title;
    for (const std::string& name : song.artistNames) arabic += " " + name;
    e.text = search_text::Normalise(arabic);
    e.sounds = search_text::ArabicSkeleton(e.text);
    std::string latin = song.slug;
    for (const std::string& slug : song.artistSlugs) latin += " " + slug;
    e.latin = search_text::Normalise(latin);
    entries_.push_back(std::move(e));
}

bool SongSearch::Finds(const Entry& entry, const Word& word) {
    // A typed word holds no space, so this matches inside one stored word, possibly from its
    // middle; the sound comparison below is tied to word starts.
    if (entry.text.find(word.text) != std::string::npos) return true;
    if (entry.latin.find(word.text) != std::string::npos) return true;
    return search_text::SpellsWordStart(word.latin, entry.sounds);
}

std::vector<bool> SongSearch::Match(std::string_view query) const {
    std::vector<Word> words;
    for (std::string& w : search_text::Words(search_text::Normalise(query))) {
        // Must come before the move below, which gives up the text of w.
        auto latin = search_text::LatinSkeleton(w);
        words.push_back({std::move(w), std::move(latin)});
    }
    // Flags start true and are only cleared, so a query without words leaves every song found.
    std::vector<bool> found(entries_.size(), true);
    for (size_t i = 0; i < entries_.size(); ++i)
        for (const Word& w : words)
            if (!Finds(entries_[i], w)) {
                found[i] = false;
                break;
            }
    return found;
}
