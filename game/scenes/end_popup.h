#pragma once
#include <memory>

class ArtistsDatabase;
class LevelsDatabase;
class TweenEndGame;

namespace engine {
class GameObject;
}

namespace scenes {

// The end-of-song popup "EndGamePopup" under `canvas`, hidden until the song controller shows it.
// Children, top-down: Background, BackPanel, Picture (Frame, Title, ArtistsHolder/Artists with
// Band and Slot1..Slot4), StarsHolder (StarBack0..2, Star0..2), ButtomBG (Radial, TotalScore,
// HitsRow/HitsTitle, ComboRow/ComboTitle, AccuracyRow/AccuracyTitle, ShareButton, ReplayButton,
// MenuButton), FavButton, ExitButton. The menu and exit buttons lead to the menu scene, the replay
// button plays the song again.
TweenEndGame& BuildEndGamePopup(engine::GameObject& canvas,
                                std::shared_ptr<const LevelsDatabase> levels,
                                std::shared_ptr<const ArtistsDatabase> artists);

}  // namespace scenes
