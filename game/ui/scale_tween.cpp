/*
 * Grows the object from nothing when it is enabled and shrinks it in Close, which is reached by
 * name through the method table or, with autoReverse, from the end of the growth.
 */
#include "game/ui/scale_tween.h"

#include "engine/game_object.h"
#include "engine/tween/tween.h"

void ScaleTween::OnEnable() {
    engine::GameObject& self = gameObject();
    // Drops a shrink left from an earlier showing, whose end would otherwise deactivate the popup
    // just opened.
    engine::Tween::Cancel(self);
    self.transform.localScale = engine::Vec3(0, 0, 0);
    auto& in = engine::Tween::Scale(self, engine::Vec3::one(), inDuration).SetEase(easeInType);
    if (autoReverse) {
        const engine::Ref<ScaleTween> ref(this);
        in.SetOnComplete([ref] {
            if (ref) ref->Close();
        });
    }
}

void ScaleTween::Close() {
    const engine::Ref<engine::GameObject> ref(&gameObject());
    engine::Tween::Scale(gameObject(), engine::Vec3(0, 0, 0), outDuration)
        .SetDelay(duration)
        .SetEase(easeOutType)
        .SetOnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
}

void ScaleTween::DeclareMethods(engine::MethodTable& methods) {
    methods.Add("Close", &ScaleTween::Close);
}
