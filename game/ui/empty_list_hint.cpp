/*
 * Each frame matches the hint to the list's row count, calling SetActive only on a change.
 */
#include "game/ui/empty_list_hint.h"

#include "game/ui/menu.h"

void EmptyListHint::Update() {
    const ui::Menu* list = menu.get();
    engine::GameObject* line = hint.get();
    if (!list || !line) return;
    const bool any = list->shownCount() > 0;
    if (line->activeSelf() == any) line->SetActive(!any);
}
