#pragma once

class StatsController;
class InfoPopup;
class Quests;

namespace engine {
class GameObject;
}

namespace scenes {

// The statistics screen "StatsScreen" under `canvas`, hidden until the menu opens it: an opaque
// night backdrop, the four panels side by side (StatsPanel, QuestsPanel, KelvaroPanel, MorePanel;
// all but the first wait to the left), the tab bar "Tabs" (StatsTab, QuestsTab, KelvaroTab,
// MoreTab, the first on the right) and "CloseButton". The statistics panel holds the two gauges
// (hits, king), four counter tiles (tempo, accuracy, combo, playing time) and the charts of the
// last eight games (accuracy, combo), their bars oldest on the right. The more panel's buttons
// open `info`'s explanations.
StatsController& BuildStatsScreen(engine::GameObject& canvas, InfoPopup& info);

// The quests panel the screen holds.
Quests& QuestsOf(StatsController& stats);

}  // namespace scenes
