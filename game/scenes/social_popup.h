#pragma once

namespace engine {
class GameObject;
}
class Login;

namespace scenes {

// The social popup of the menu: the player's picture and first name once signed in, the sign-in
// and sign-out buttons, the friends who also play (listed under the buttons), a share of the
// game's store page, and the game's own pages. Built hidden under `canvas`; `click` is the
// buttons' sound.
Login& BuildSocialPopup(engine::GameObject& canvas);

}  // namespace scenes
