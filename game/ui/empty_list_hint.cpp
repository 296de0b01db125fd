/*
 * Checks the rows each frame but calls SetActive only when the hint's state has to change.
 */
#include "game/ui/empty_list_hint.h"

void EmptyListHint::Update() {
    engine::GameObject* rows = list.get();
    engine::GameObject* line = hint.get();
    if (!rows || !line) return;
    bool any = false;
    for (int i = 0; i < rows->childCount() && !any; ++i) any = rows->GetChild(i)->activeSelf();
    if (line->activeSelf() == any) line->SetActive(!any);
}
