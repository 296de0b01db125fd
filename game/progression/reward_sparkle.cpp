/*
 * Shows its object, swells it from 0.2 to 1.2 scale and hides it again after `seconds`.
 */
#include "game/progression/reward_sparkle.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"

void RewardSparkle::Play() {
    gameObject().SetActive(true);
    // An earlier burst still waiting would otherwise hide the object partway through the new one.
    StopAllCoroutines();
    StartCoroutine(Burst());
}

engine::Routine RewardSparkle::Burst() {
    playing_ = true;
    engine::GameObject& obj = gameObject();
    engine::Tween::Cancel(obj);
    obj.transform.localScale = {0.2f, 0.2f, 1};
    engine::Tween::Scale(obj, {1.2f, 1.2f, 1}, seconds * 0.4f).SetEase(engine::Ease::OutBack);
    if (sound) sound->Play();
    co_await engine::WaitForSeconds{seconds};
    playing_ = false;
    obj.SetActive(false);
}
