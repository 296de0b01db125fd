#include "game/ui/wave_tween.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"

engine::Vec3 WaveTween::TargetScale() const {
    const float s = static_cast<float>(i / 10) + 0.5f;
    return {s, s, 1};
}

void WaveTween::Awake() {
    engine::GameObject& self = gameObject();
    self.transform.localScale = engine::Vec3(0, 0, 0);
    const engine::Vec3 target = TargetScale();
    const engine::Ref<engine::GameObject> ref(&self);
    // A punch swings back to where it began, so the item is set at its size once the punch is
    // over; otherwise it would end where it started, at nothing, and never be seen.
    engine::Tween::Scale(self, target, 0).SetEase(engine::Ease::Punch).SetOnComplete([ref, target] {
        if (ref) ref->transform.localScale = target;
    });
}
