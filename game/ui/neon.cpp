/*
 * Switches the bloom on or off by the player's option at the start, then watches its intensity and
 * hands a glow that has grown too strong to a coroutine that lowers it over several frames.
 */
#include "game/ui/neon.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "game/profile/player.h"

void Neon::Start() {
    _neon = Player::instance ? Player::instance->neon : true;
    volume = GetComponent<engine::PostProcessVolume>();
    if (!volume) {
        engine::LogWarning("Neon: \"" + gameObject().name + "\" has no post-processing volume");
        return;
    }
    bloomLayer = &volume->bloom;
    bloomLayer->enabled = _neon;
}

void Neon::Update() {
    if (!volume || !bloomLayer || fading_) return;
    if (bloomLayer->intensity >= kFadeFrom) StartCoroutine(FadeDown());
}

engine::Routine Neon::FadeDown() {
    fading_ = true;
    co_await engine::WaitForSeconds{0.3};
    // bloomLayer points into the volume, so the volume is checked again after every wait. From 15
    // the fade takes about seven seconds.
    while (volume && bloomLayer->intensity >= kFadeTo) {
        bloomLayer->intensity -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    engine::Log("ended");
    fading_ = false;
}
