/*
 * Plays one text's short life through overlapping tweens: the shrinking starts at 0.2 s, before
 * the glide ends at 0.28 s, and its completion destroys the object.
 */
#include "game/scoring/counter.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"
#include "engine/world.h"

using engine::Tween;
using engine::Vec3;

void Counter::Awake() {
    alfa = GetComponent<engine::CanvasGroup>();
    // Transparent before Start, so the fade begins from nothing.
    if (alfa) alfa->alpha = 0;
}

void Counter::Start() {
    if (alfa) Tween::AlphaCanvas(*alfa, 1, 0.1f);
    engine::GameObject& self = gameObject();
    Tween::MoveLocal(self, Vec3::zero(), 0.28f);
    // Tested on completion, as the counter may be gone by then.
    const engine::Ref<Counter> me(this);
    Tween::Scale(self, Vec3::zero(), 0.2f).SetDelay(0.2f).SetOnComplete([me] {
        if (me) me->DestryMe();
    });
}

void Counter::DestryMe() { engine::Destroy(gameObject()); }
