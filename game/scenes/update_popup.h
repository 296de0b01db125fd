#pragma once

namespace engine {
class GameObject;
}
class NewUpdatesPopupUI;

namespace scenes {

// The popup that announces another version of the game: a card with the title, what is new, and
// the update and not-now buttons, built hidden as the last child of `canvas`, with the check that
// shows it (its address from the setting "update.jsonDataURL").
NewUpdatesPopupUI& BuildUpdatePopup(engine::GameObject& canvas);

}  // namespace scenes
