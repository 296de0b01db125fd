#pragma once

namespace engine {
class World;
}

// The --choose bot of the menu scene: once the menu is built, it presses the row of one song as a
// player's finger would. A row hidden by the all-songs view is reached through the tab that shows
// it (favourites, then stored songs); a row outside the list's window is brought into it by
// dragging the list, held still before the finger lifts so the list does not glide on; then the
// row is tapped. It acts once, in the first menu scene of the run.
struct MenuChooser {
    static void Attach(engine::World& world, int levelId);
};
