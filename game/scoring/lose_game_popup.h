#pragma once
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"

// The popup of a lost song. The score keeper shows it with the song already paused. Leaving it by
// the menu or the restart button costs a life; its resume button is granted by a rewarded
// advertisement (ResumeAd), which costs none. Its first showing in a play slides the buttons in;
// a second loss in the same play shows it as it was left.
class loseGamePopup : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> background;          // the dimming backdrop
    engine::Ref<engine::GameObject> menu, reset, resume;  // the three buttons
    engine::Ref<engine::GameObject> adPic;       // the advertisement mark on the resume button
    engine::Ref<engine::GameObject> resumeText;  // the resume button's caption
    engine::Ref<engine::AudioSource> sound;      // the click of all three buttons

    void Awake() override;

    // Spends a life (when one is left), starts the wait for the next one, saves the profile and
    // goes back to "MenuScene".
    void GoBack();
    // With a life left: spends it, starts the wait for the next one, saves and replays the song.
    // With none: back to "MenuScene", nothing saved.
    void RestartGame();
    // The click only: the resume itself follows the granted reward.
    void ResumeGame();

  private:
    void Click();
};
