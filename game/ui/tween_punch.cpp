/*
 * Punches the object's scale once at start and, with `destroy`, chains the exit from the first
 * tween's completion callback.
 */
#include "game/ui/tween_punch.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"

void TweenPunch::Start() {
    engine::GameObject& self = gameObject();
    // Cancelled and reset first, so that the punch starts from scale 1 whatever an earlier tween
    // left.
    engine::Tween::Cancel(self);
    self.transform.localScale = engine::Vec3::one();
    auto& punch =
        engine::Tween::Scale(self, engine::Vec3(2, 2, 2), tweenTime).SetEase(engine::Ease::Punch);
    if (!destroy) return;
    const engine::Ref<engine::GameObject> ref(&self);
    punch.SetOnComplete([ref] {
        if (!ref) return;
        engine::Tween::Scale(*ref, engine::Vec3(0, 0, 0), 0.3f)
            .SetDelay(1)
            .SetEase(engine::Ease::Punch)
            .SetOnComplete([ref] {
                if (ref) ref->SetActive(false);
            });
    });
}
