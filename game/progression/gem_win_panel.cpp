/*
 * Plays the entrance of a panel and closes it on a press. Awake sets the places that the moves in
 * Start leave from; Update then looks for a press each frame, which either asks for an
 * advertisement or ends in Close. The flag adAsked_ lets one request through per showing.
 */
#include "game/progression/gem_win_panel.h"

#include "engine/audio/audio_source.h"
#include "engine/input.h"
#include "engine/tween/tween.h"
#include "game/profile/player.h"

namespace {

// Counts a press only in the frame it begins, so a finger held down cannot ask for the
// advertisement and close the panel a frame later.
bool PointerPressedThisFrame() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int k = 0; k < engine::Input::touchCount(); ++k)
        if (engine::Input::GetTouch(k).phase == engine::TouchPhase::Began) return true;
    return false;
}

}  // namespace

void GemWinPanel::Awake() {
    if (gem) gem->transform.localPosition = {0, -550, 0};
    if (shine) shine->transform.localPosition = {-300, -150, 0};
    if (title) title->transform.localPosition = {0, -250, 0};
    if (desc) desc->transform.localPosition = {0, 250, 0};
}

// The entrance plays the first time the panel is shown in a scene.
void GemWinPanel::Start() {
    using engine::Ease;
    using engine::Tween;
    if (gem) {
        // The callback keeps its own reference and tests it when the move ends, since it can run
        // after Start has returned.
        engine::Ref<engine::GameObject> shineRef = shine;
        Tween::MoveLocal(*gem, {0, 0, 0.3f}, 0).SetEase(Ease::InOutCubic).SetOnComplete([shineRef] {
            if (shineRef)
                if (auto* sound = shineRef->GetComponent<engine::AudioSource>()) sound->Play();
        });
    }
    if (shine) Tween::MoveLocal(*shine, {300, 150, 0.3f}, 0.3f).SetEase(Ease::InOutCubic);
    if (title) Tween::MoveLocal(*title, {0, 0, 0.3f}, 0.6f).SetEase(Ease::InOutCubic);
    if (desc) Tween::MoveLocal(*desc, {0, 0, 0.3f}, 0.8f).SetEase(Ease::InOutCubic);
}

void GemWinPanel::OnEnable() { adAsked_ = false; }

void GemWinPanel::Update() {
    if (!PointerPressedThisFrame()) return;
    Player* p = Player::instance.get();
    if (!adAsked_ && p && p->adsReady && requestRewardedAd) {
        // Set before the call; the return below keeps this same press from also closing the panel.
        adAsked_ = true;
        requestRewardedAd(10);
        return;
    }
    Close();
}

void GemWinPanel::Close() {
    if (gemPanel) gemPanel->SetActive(false);
    gameObject().SetActive(false);
}
