/*
 * Starts the sound, a 0.3-second rise and a fade over its last 0.1 second.
 */
#include "game/economy/coins_out.h"

#include "engine/tween/tween.h"
#include "engine/world.h"

void CoinsOut::Start() {
    if (sound) sound->Play();
    engine::Tween::MoveY(gameObject(), 5, 0.3f).SetEase(engine::Ease::OutCubic);
    if (trans) engine::Tween::AlphaCanvas(*trans, 0, 0.1f).SetDelay(0.2f);
}
