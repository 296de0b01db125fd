#include "game/scoring/motivational.h"

#include "engine/tween/tween.h"
#include "game/play/song_manager.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

// How far each layer steps from its parent at the peak of a cycle, in canvas units: the
// innermost stands five steps away.
constexpr Vec3 kStep{-5, 2, 0};

}  // namespace

void Motivational::OnEnable() {
    const float bpm = SongManager::Instance ? SongManager::Instance->bpm : 0;
    // A song without a tempo has no beat to shake to; the message just stands.
    if (bpm <= 0) {
        shake = false;
        return;
    }
    repeat = 60 / bpm;
    delay = 0.8f * repeat;
    duration = 0.2f * repeat;
    engine::Ref<engine::GameObject>* slots[5] = {&g0, &g1, &g2, &g3, &g4};
    engine::GameObject* layer = &gameObject();
    for (auto* slot : slots) {
        layer = layer && layer->childCount() > 0 ? layer->GetChild(0) : nullptr;
        *slot = layer;
    }
    shake = true;
}

void Motivational::Update() {
    if (!shake) return;
    shake = false;
    StartCoroutine(Shake());
}

// The cycle's routine stops with the component; its moves are ended here and the layers put at
// rest, so the next showing starts from a still message.
void Motivational::OnDisable() {
    shake = false;
    for (engine::GameObject* layer : Layers()) {
        if (!layer) continue;
        Tween::Cancel(*layer);
        layer->transform.localPosition = Vec3::zero();
    }
}

std::array<engine::GameObject*, 5> Motivational::Layers() const {
    return {g0.get(), g1.get(), g2.get(), g3.get(), g4.get()};
}

// Out during the first fifth of the beat, held, back during the last fifth.
engine::Routine Motivational::Shake() {
    for (engine::GameObject* layer : Layers()) {
        if (!layer) continue;
        Tween::MoveLocal(*layer, kStep, duration).SetEase(Ease::InCubic);
        Tween::MoveLocal(*layer, Vec3::zero(), duration).SetDelay(delay);
    }
    co_await engine::WaitForSeconds{repeat};
    shake = true;
}
