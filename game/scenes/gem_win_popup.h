#pragma once

class GemWinPanel;
class InfoPopup;

namespace engine {
class GameObject;
}

namespace scenes {

// The gem-won panel "GemWinPanel" under `canvas`, hidden until a gem is won: the gem lands in a
// burst of light, a shine sweeps across it, the title and a hint to tap glide in. `gemsPopup`, the
// menu's gems popup, closes with it (may be null).
GemWinPanel& BuildGemWinPanel(engine::GameObject& canvas, engine::GameObject* gemsPopup);

// The information popup "InfoPopup" under `canvas`, hidden: a title, a text and a button that
// closes it, with the explanations of the statistics screen's information buttons.
InfoPopup& BuildInfoPopup(engine::GameObject& canvas);

}  // namespace scenes
