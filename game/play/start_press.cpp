/*
 * Finds the start panel's button and fires its click handlers from code, provided the song is
 * loaded, the panel is showing and the button is interactable.
 */
#include "game/play/start_press.h"

#include "engine/game_object.h"
#include "engine/ui/selectable.h"
#include "game/play/song_manager.h"

bool PressStartButton(SongManager& song) {
    engine::GameObject* panel = song.startGamePanel.get();
    if (!song.loaded || !panel || !panel->activeInHierarchy()) return false;
    engine::Button* button = nullptr;
    // The first button found serves as a fallback until one named StartButton turns up.
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>())
        if (!button || b->gameObject().name == "StartButton") button = b;
    if (!button || !button->IsInteractable()) return false;
    button->onClick.Invoke();
    return true;
}
