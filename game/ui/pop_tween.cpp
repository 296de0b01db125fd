/*
 * Chains two tweens from OnEnable, a growth and a delayed shrink: the end of the first starts the
 * second, and the end of the second switches the object off.
 */
#include "game/ui/pop_tween.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"

void PopTween::OnEnable() {
    engine::GameObject& self = gameObject();
    // A popup shown again while it was still shrinking starts over from nothing.
    engine::Tween::Cancel(self);
    self.transform.localScale = engine::Vec3(0, 0, 0);
    // The callbacks hold this handle and copies of the settings instead of the component, so they
    // can run after either is gone.
    const engine::Ref<engine::GameObject> ref(&self);
    engine::Tween::Scale(self, engine::Vec3::one(), inDuration)
        .SetEase(easeInType)
        .SetOnComplete(
            [ref, outDuration = outDuration, duration = duration, easeOutType = easeOutType] {
                if (!ref) return;
                engine::Tween::Scale(*ref, engine::Vec3(0, 0, 0), outDuration)
                    .SetDelay(duration)
                    .SetEase(easeOutType)
                    .SetOnComplete([ref] {
                        if (ref) ref->SetActive(false);
                    });
            });
}
