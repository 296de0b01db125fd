#include "game/ui/intro_panel.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/profile/player.h"

using engine::Ease;
using engine::Tween;

void IntroPanel::Awake() {
    if (Player::instance && Player::instance->VIP && logoPlus && logo)
        if (auto* image = logo->GetComponent<engine::Image>()) image->sprite = logoPlus;
    // The buttons wait a little to the right of their places, their captions far off to the left.
    for (auto& b : btns)
        if (b) b->transform.localPosition = {50, 0, 0};
    for (auto& t : btnTxts)
        if (t) t->transform.localPosition = {-1000, 0, 0};
    StartCoroutine(FirstRunCheck());
    // Everything fades in with the entrance, the buttons (and their captions) too: nothing stands
    // on the black screen before the background.
    for (auto* group : {&BGAlpha, &logoAlpha, &quitBtn})
        if (*group) (*group)->alpha = 0;
    for (auto& group : btnsAlpha)
        if (group) group->alpha = 0;
    if (logo) logo->transform.localPosition = {-50, 300, 0};
}

// ShowButtons builds these names from the button index and passes them to Invoke, so they must
// match exactly, and a further button needs its own entry.
void IntroPanel::DeclareMethods(engine::MethodTable& methods) {
    methods.Add("PlayAudio0", &IntroPanel::PlayAudio0);
    methods.Add("PlayAudio1", &IntroPanel::PlayAudio1);
}

// A frame later, so that the profile the scene's loader made has read its save file.
engine::Routine IntroPanel::FirstRunCheck() {
    co_await engine::WaitForSeconds{0};
    const bool firstTime = Player::instance && Player::instance->firstTime;
    if (tutorial) tutorial->SetActive(firstTime);
    // On a first visit the entrance is left to OnFinishButton.
    if (!firstTime) BG();
}

void IntroPanel::StartGame() { engine::SceneManager::LoadScene("MenuScene"); }

void IntroPanel::Options() {
    if (optionsPopup) optionsPopup->SetActive(true);
}

void IntroPanel::QuitGame() { engine::Application::Quit(); }

void IntroPanel::OnFinishButton() {
    BG();
    if (tutorial) tutorial->SetActive(false);
}

void IntroPanel::BG() {
    if (!BGAlpha) {
        ShowLogo();
        return;
    }
    // The tween may outlast the panel, so the callback holds a Ref and tests it instead of using a
    // bare `this`.
    const engine::Ref<IntroPanel> self(this);
    Tween::AlphaCanvas(*BGAlpha, 1, 0.3f).SetOnComplete([self] {
        if (self) self->ShowLogo();
    });
}

void IntroPanel::ShowLogo() {
    if (!logo) {
        ShowButtons();
        return;
    }
    const engine::Ref<IntroPanel> self(this);
    Tween::MoveLocal(*logo, {0, 300, 0}, 0.3f).SetDelay(0.01f).SetOnComplete([self] {
        if (self) self->ShowButtons();
    });
    // Same delay and duration as the move, so the logo is fully visible just as it arrives.
    if (logoAlpha) Tween::AlphaCanvas(*logoAlpha, 1, 0.3f).SetDelay(0.01f);
    if (auto* sound = logo->GetComponent<engine::AudioSource>()) sound->Play();
}

// A quarter of a second between buttons; each caption follows its button by a tenth.
void IntroPanel::ShowButtons() {
    for (size_t k = 0; k < btns.size(); ++k) {
        const float d = static_cast<float>(k) * 0.25f;
        if (btns[k])
            Tween::MoveLocal(*btns[k], {0, 0, 0}, 0.3f).SetDelay(d).SetEase(Ease::OutCubic);
        // The three lists may differ in length; a button without a fade or caption still slides
        // in.
        if (k < btnsAlpha.size() && btnsAlpha[k])
            Tween::AlphaCanvas(*btnsAlpha[k], 1, 0.3f).SetDelay(d).SetEase(Ease::OutCubic);
        if (k < btnTxts.size() && btnTxts[k])
            Tween::MoveLocal(*btnTxts[k], {0, 0, 0}, 0.3f)
                .SetDelay(d + 0.1f)
                .SetEase(Ease::OutCubic);
        // Timed to the start of the caption's move: button 1 slides at 0.25 s, its caption and
        // sound follow at 0.35 s.
        Invoke("PlayAudio" + std::to_string(k), d + 0.1);
    }
    // With two buttons the last caption settles at 0.65 s, so the quit button comes after
    // everything else.
    if (quitBtn) Tween::AlphaCanvas(*quitBtn, 1, 0.5f).SetDelay(1.0f);
}

// Wrappers without parameters, since the method table calls by name alone.
void IntroPanel::PlayAudio0() { PlayAudio(0); }
void IntroPanel::PlayAudio1() { PlayAudio(1); }

void IntroPanel::PlayAudio(size_t k) {
    if (k >= btnTxts.size() || !btnTxts[k]) return;
    if (auto* sound = btnTxts[k]->GetComponent<engine::AudioSource>()) sound->Play();
}
