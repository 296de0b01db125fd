#include "game/scoring/warning_meter.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"
#include "game/play/song_manager.h"

using engine::Ease;
using engine::Tween;

void WarningMeter::OnEnable() {
    if (background) background->alpha = 0;
    off = true;
}

void WarningMeter::Update() {
    if (!off || SongManager::GameIsPaused) return;
    off = false;
    StartCoroutine(Pulse());
}

// The routine stops with the component; the fades are ended here too, so that a fade left over
// from the hidden meter cannot brighten the next showing.
void WarningMeter::OnDisable() {
    off = false;
    time = 1.2f;
    if (background) Tween::Cancel(background->gameObject());
}

// Up to 0.8 over the first half of the pulse and back to clear over the second.
engine::Routine WarningMeter::Pulse() {
    if (background) {
        Tween::AlphaCanvas(*background, 0.8f, time * 0.5f).SetEase(Ease::InOutCubic);
        Tween::AlphaCanvas(*background, 0, time * 0.5f)
            .SetDelay(time * 0.5f)
            .SetEase(Ease::InOutCubic);
    }
    co_await engine::WaitForSeconds{time};
    off = true;
    if (time > 1.01f) time -= 0.01f;
}
