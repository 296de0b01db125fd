#pragma once
#include "engine/component.h"

// The end-of-song popup. The song controller shows it when the song's time runs out; as it
// starts it has the score keeper write the song's results, once, before any of its buttons can be
// pressed. Its buttons save the profile, which carries the histories that write changed, and
// leave the scene. The counting-up of the figures and the stars come with the rest of the popup.
class TweenEndGame : public engine::Component {
  public:
    void Start() override;

    void MenuButton();     // save the profile, back to "MenuScene"
    void RestartButton();  // save the profile, play the song again; spends no life
    void SaveGame();       // the results write of the start, for a binding in the scene data
};
