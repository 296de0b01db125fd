#include "game/ui/song_search_field.h"

#include <utility>

#include "game/catalogue/levels_database.h"
#include "platform/arabic/shaper.h"

namespace ui {

void SongSearchField::SetCatalogue(std::shared_ptr<const LevelsDatabase> levels,
                                   std::shared_ptr<const ArtistsDatabase> artists) {
    levels_ = std::move(levels);
    artists_ = std::move(artists);
    indexed_ = false;
    search_ = SongSearch();
    found_.clear();
    if (!query_.empty()) found_ = Index().Match(query_);
}

const SongSearch& SongSearchField::Index() {
    if (!indexed_ && levels_) search_ = SongSearch::FromCatalogue(*levels_, artists_.get());
    indexed_ = true;
    return search_;
}

bool SongSearchField::Finds(int levelId) const {
    // An id without a flag counts as found only while nothing is typed.
    if (levelId < 0 || static_cast<size_t>(levelId) >= found_.size()) return query_.empty();
    return found_[static_cast<size_t>(levelId)];
}

void SongSearchField::Start() {
    if (!inputField) return;
    // Through a handle: the field may outlive this component.
    inputField->onValueChanged.AddListener(
        [self = engine::Ref<SongSearchField>(this)](const std::string& text) {
            if (SongSearchField* s = self.get()) s->Search(text);
        });
    // Brings the widgets in line with text the field already holds.
    Search(inputField->text());
}

// A tap on the field comes before the first letter: the songs are read then, so that letter finds
// them as quickly as the next.
void SongSearchField::Update() {
    if (!indexed_ && inputField && inputField->isFocused()) Index();
}

void SongSearchField::Clear() {
    if (engine::InputField* field = inputField.get()) field->SetText("");
}

void SongSearchField::Search(const std::string& text) {
    query_ = text;
    // Nothing typed finds every song, without reading them.
    found_.clear();
    if (!text.empty()) found_ = Index().Match(text);
    // Digits stay as typed: "7" in a Latin spelling is a letter, not a number.
    if (engine::Text* t = shownText.get()) t->text = platform::arabic::Fix(text, true, false);
    if (engine::GameObject* p = placeholder.get()) p->SetActive(text.empty());
    if (engine::GameObject* c = clearButton.get()) c->SetActive(!text.empty());
    if (onSearch) onSearch();
}

}  // namespace ui
