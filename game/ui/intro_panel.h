#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "engine/ui/canvas.h"

// The intro screen: on a player's first visit (and after a reset of results) it shows the tutorial
// and waits for its finish button; otherwise, one frame after it wakes, it plays its entrance: the
// background fades in, the logo drops into place with its sound, the menu buttons slide in one
// after another, each caption arriving with its own sound, and last the quit button fades in.
// Its buttons lead to the song menu, open the options popup and quit the game.
class IntroPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> optionsPopup;
    engine::Ref<engine::GameObject> logo;      // an image and the logo's sound
    engine::Ref<engine::GameObject> tutorial;  // holds the Tutorial
    engine::Ref<engine::CanvasGroup> BGAlpha, quitBtn, logoAlpha;
    // Parallel by button index: the button, its caption (with the caption's sound), its fade.
    std::vector<engine::Ref<engine::GameObject>> btns;
    std::vector<engine::Ref<engine::GameObject>> btnTxts;
    std::vector<engine::Ref<engine::CanvasGroup>> btnsAlpha;
    engine::SpritePtr logoPlus;  // the logo while the gold status is on

    void Awake() override;
    void DeclareMethods(engine::MethodTable& methods) override;

    void StartGame();  // to "MenuScene"
    void Options();
    void QuitGame();
    void OnFinishButton();  // the tutorial is done
    void BG();              // the entrance
    void PlayAudio0();
    void PlayAudio1();

  private:
    engine::Routine FirstRunCheck();
    void ShowLogo();
    void ShowButtons();
    void PlayAudio(size_t k);
};
