/*
 * Plays the pause panel's entrance and maps two of its buttons to scene loads. Awake queues all
 * the motion in one pass: delays stagger the buttons into a column at y 200, 0 and -200, and
 * completion callbacks set off the later clicks. The backdrop and each button are tested before
 * use, so a panel without one of them still opens.
 */
#include "game/scoring/pause_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene_manager.h"
#include "engine/tween/tween.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

void PlayButtonSound(const engine::Ref<engine::GameObject>& button) {
    if (!button) return;
    if (auto* click = button->GetComponent<engine::AudioSource>()) click->Play();
}

// The buttons rise from the lower left while they grow, resume first; each landing clicks the
// next one's sound, so the three clicks follow the three arrivals.
void PauseManager::Awake() {
    if (background) {
        background->alpha = 0;
        Tween::AlphaCanvas(*background, 1, 0.5f);
    }
    // The landing callbacks run after Awake has returned, when the panel may be gone, so they hold
    // this Ref and test it before use.
    const engine::Ref<PauseManager> self(this);
    if (resume) {
        resume->transform.localScale = Vec3::zero();
        resume->transform.localPosition = {-200, 0, 0};
        Tween::MoveLocal(*resume, {0, 200, 0}, 0.3f)
            .SetEase(Ease::InOutCubic)
            .SetOnComplete([self] {
                if (self) self->PlayResume();
            });
        Tween::Scale(*resume, Vec3::one(), 0.3f).SetEase(Ease::OutCirc);
        // Clicks sound at 0 s here, then at 0.3 s and 0.5 s as resume and reset land. Without a
        // resume button, the reset click is not played on opening.
        PlayButtonSound(resume);
    }
    if (reset) {
        // Set at once, not when the tween begins, so the button stays invisible through its 0.2 s
        // delay.
        reset->transform.localScale = Vec3::zero();
        reset->transform.localPosition = {-200, -200, 0};
        Tween::MoveLocal(*reset, {0, 0, 0}, 0.3f)
            .SetDelay(0.2f)
            .SetEase(Ease::InOutCubic)
            .SetOnComplete([self] {
                if (self) self->PlayMenu();
            });
        Tween::Scale(*reset, Vec3::one(), 0.3f).SetDelay(0.2f).SetEase(Ease::OutCirc);
    }
    if (menu) {
        menu->transform.localScale = Vec3::zero();
        menu->transform.localPosition = {-200, -400, 0};
        Tween::MoveLocal(*menu, {0, -200, 0}, 0.3f).SetDelay(0.4f).SetEase(Ease::OutCirc);
        Tween::Scale(*menu, Vec3::one(), 0.3f).SetDelay(0.4f).SetEase(Ease::OutCirc);
    }
}

void PauseManager::GoBack() {
    engine::SceneManager::LoadScene("MenuScene");
    PlayButtonSound(menu);
}

void PauseManager::RestartGame() {
    engine::SceneManager::LoadScene("GameScene");
    PlayButtonSound(reset);
}

void PauseManager::PlayResume() { PlayButtonSound(reset); }
void PauseManager::PlayMenu() { PlayButtonSound(menu); }
