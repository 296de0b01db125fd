#pragma once

namespace engine {
class GameObject;
}
class RightToLeftText;

namespace scenes {

// The information popup of the advertisements (none ready, one that failed to show): a title and
// a line of text on a card over the dimmed screen, and a button that closes it. Built hidden, as
// the last child of `canvas` so it stands over every other panel.
struct AdInfoPopup {
    engine::GameObject* popup;
    RightToLeftText* title;
    RightToLeftText* desc;
};
AdInfoPopup BuildAdInfoPopup(engine::GameObject& canvas);

}  // namespace scenes
