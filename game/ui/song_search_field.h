#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/catalogue/song_search.h"

class ArtistsDatabase;
class LevelsDatabase;

namespace ui {

// The search field above the song list. What the player types, on an Arabic or a Latin keyboard,
// narrows the list as they type (see SongSearch for how titles are found); the list's tab still
// decides the rest, so a row shows when both its tab and the search let it.
class SongSearchField : public engine::Component {
  public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> shownText;          // the typed text, joined and right to left
    engine::Ref<engine::GameObject> placeholder;  // shown while nothing is typed
    engine::Ref<engine::GameObject> clearButton;  // shown while something is typed
    std::function<void()> onSearch;  // the list applies its tab again, asking Finds of each row

    // The songs to search (the artists may be null). What the search reads of them is worked out
    // when the player comes to the field (or first types), not while the menu opens.
    void SetCatalogue(std::shared_ptr<const LevelsDatabase> levels,
                      std::shared_ptr<const ArtistsDatabase> artists);
    // Whether the text typed so far finds the song; every song while the field is empty.
    bool Finds(int levelId) const;
    std::string query() const { return query_; }
    // Empties the field: every song of the tab shows again.
    void Clear();

    void Start() override;
    void Update() override;

  private:
    void Search(const std::string& text);
    const SongSearch& Index();

    std::shared_ptr<const LevelsDatabase> levels_;
    std::shared_ptr<const ArtistsDatabase> artists_;
    bool indexed_ = false;  // search_ holds the songs of levels_
    SongSearch search_;
    std::vector<bool> found_;
    std::string query_;
};

}  // namespace ui
