/*
 * The base class's OnUpdate may call OnBeat, which raises `m_isBeat` and starts MoveToScale. That
 * flag suspends the easing to `restScale` until the coroutine has reached `beatScale` and lowers
 * it.
 */
#include "game/ui/audio_sync_scale.h"

#include <algorithm>

#include "engine/time.h"
#include "engine/transform.h"

void AudioSyncScale::OnUpdate() {
    AudioSyncer::OnUpdate();
    if (m_isBeat) return;
    // Capped at 1, so a long frame lands on `restScale` and does not overshoot.
    const float f = std::min(1.0f, restSmoothTime * engine::Time::deltaTime());
    engine::Vec3& s = transform().localScale;
    s = s + (restScale - s) * f;
}

void AudioSyncScale::OnBeat() {
    AudioSyncer::OnBeat();
    // A new beat replaces a move still under way and starts from the scale reached so far.
    StopAllCoroutines();
    StartCoroutine(MoveToScale(beatScale));
}

engine::Routine AudioSyncScale::MoveToScale(engine::Vec3 target) {
    const engine::Vec3 initial = transform().localScale;
    float timer = 0;
    while (true) {
        const engine::Vec3 now = transform().localScale;
        const engine::Vec3 d = now - target;
        // A tolerance, because rounding may leave the final step a hair off `target`.
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) break;
        timer += engine::Time::deltaTime();
        // A zero tempo (no song) makes the move a jump.
        const float f = timeToBeat > 0 ? std::min(1.0f, timer / timeToBeat) : 1.0f;
        transform().localScale = initial + (target - initial) * f;
        co_await engine::NextFrame{};
    }
    m_isBeat = false;
}
