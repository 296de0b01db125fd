/*
 * Keeps one found flag per level id for the current text and works the flags out again when the
 * text or the catalogue changes. Typing reaches Search through the field's listener. Search calls
 * onSearch last, so a list that then asks Finds gets the new results.
 */
#include "game/ui/song_search_field.h"

#include "platform/arabic/shaper.h"

namespace ui {

void SongSearchField::SetCatalogue(const LevelsDatabase& levels, const ArtistsDatabase* artists) {
    search_ = SongSearch::FromCatalogue(levels, artists);
    // The old flags belong to the previous catalogue, so the kept query is matched again; onSearch
    // is not called here.
    found_ = search_.Match(query_);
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

void SongSearchField::Clear() {
    if (engine::InputField* field = inputField.get()) field->SetText("");
}

void SongSearchField::Search(const std::string& text) {
    query_ = text;
    found_ = search_.Match(text);
    // Digits stay as typed: "7" in a Latin spelling is a letter, not a number.
    if (engine::Text* t = shownText.get()) t->text = platform::arabic::Fix(text, true, false);
    if (engine::GameObject* p = placeholder.get()) p->SetActive(text.empty());
    if (engine::GameObject* c = clearButton.get()) c->SetActive(!text.empty());
    if (onSearch) onSearch();
}

}  // namespace ui
