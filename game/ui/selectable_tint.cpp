#include "game/ui/selectable_tint.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

// Through the canvas group on the same object, so the caption fades with the button.
void SelectableTint::Update() {
    auto* widget = GetComponent<engine::Selectable>();
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!widget || !group) return;
    group->alpha = widget->IsInteractable() ? 1.0f : disabledAlpha;
}
