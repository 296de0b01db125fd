#pragma once

class SongManager;

namespace engine {
class GameObject;
}

namespace scenes {

// The loading panel "LoadingPanel" of an online song under `canvas`, hidden until the song
// controller shows it, and wired into the controller's download display. Children, top-down:
// Background, Box, Title (the title), ProgressBar (the slider, with its Fill), Counter (the
// percentage), Status (the status line), RetryButton, BackButton. The slider and the percentage
// hide after a failed download while the title and the status line say what happened and the
// retry button starts that download again; the back button throws away what was kept of the song
// and leads to the menu scene.
void BuildLoadingPanel(engine::GameObject& canvas, SongManager& song);

}  // namespace scenes
