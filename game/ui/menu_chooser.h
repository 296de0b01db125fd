#pragma once
#include <functional>

namespace engine {
class World;
}

// The --choose bot of the menu scene: once the menu is built, it presses the row of one song as a
// player's finger would. A row hidden by the all-songs view is reached through the tab that shows
// it (favourites, then stored songs); a row outside the list's window is brought into it by
// dragging the list, held still before the finger lifts so the list does not glide on; then the
// row is tapped; an advertisement-locked row waits until the advertisement has loaded (for a few
// seconds at most), as a player would find the button ready. It acts once, in the first menu
// scene of the run.
//
// With `endWhenStuck` (a headless run that ends by itself), a press that leaves the menu waiting
// on a popup nothing scripted will press (an advertisement's close button, the gems popup, the
// lives popup) ends the run: once the menu has stood for kStuckSeconds with no scene on its way
// and `scriptedInputPending` (when given) says nothing more is coming.
struct MenuChooser {
    static constexpr double kStuckSeconds = 10;  // real seconds, as --seconds counts them
    static constexpr double kAdWaitSeconds = 5;  // for the advertisement to load
    static void Attach(engine::World& world, int levelId, bool endWhenStuck = false,
                       std::function<bool()> scriptedInputPending = {});
};
