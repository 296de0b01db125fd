#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"

// The pause panel. The song controller shows it from the pause button and hides it again from
// the panel's resume button; its other two buttons leave the scene. The first showing in a play
// brings the backdrop up and the three buttons in one after another, each with a click; later
// showings find everything already in place.
class PauseManager : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> background;  // the dimming backdrop
    // The buttons; each carries its own click sound (an audio source on the same object).
    engine::Ref<engine::GameObject> menu, reset, resume;

    void Awake() override;

    void GoBack();       // back to "MenuScene"
    void RestartGame();  // the song again from its start; spends no life

  private:
    void PlayResume();  // the restart button's click, as the resume button lands
    void PlayMenu();    // the menu button's click, as the restart button lands
};

// Plays the click on a button's own object, when it has one.
void PlayButtonSound(const engine::Ref<engine::GameObject>& button);
