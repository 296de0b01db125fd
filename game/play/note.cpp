/*
 * Places a tap note between the spawn and despawn heights from the song time elapsed since its
 * Start, and destroys it past the end. FallFraction and FallY are static so that LongNote can
 * share the same fall.
 */
#include "game/play/note.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "game/play/input_control.h"
#include "game/play/song_manager.h"

float Note::FallFraction(double since) {
    const SongManager* s = SongManager::Instance;
    const double noteTime = s ? s->noteTime : 1.0;
    // Not clamped: callers test for values past 1. With noteTime 2, a note started at 8 s is at
    // 0.5 at 10 s.
    return static_cast<float>((SongManager::GetAudioSourceTime() - since) / (2.0 * noteTime));
}

float Note::FallY(float t) {
    const SongManager* s = SongManager::Instance;
    if (!s) return 0;
    return s->noteSpawnY + t * (s->noteDespawnY() - s->noteSpawnY);
}

// The note is placed in its first frame too, so it shows at the spawn point at once instead of a
// frame's fall below it.
void Note::Start() {
    input_ = GetComponent<InputControl>();
    timeInstantiated = SongManager::GetAudioSourceTime();
    Fall();
}

void Note::Update() { Fall(); }

void Note::Fall() {
    if (SongManager::GameIsPaused) return;
    const float t = FallFraction(timeInstantiated);
    // Comes before the hit test because a missed note also has hit set: it stops falling, and this
    // removes it.
    if (t > 1.0f) {
        engine::Destroy(gameObject());
        return;
    }
    if (input_ && input_->hit) return;
    transform().localPosition = engine::Vec3(0, FallY(std::max(t, 0.0f)), 0);
    if (auto* picture = GetComponent<engine::SpriteRenderer>()) picture->enabled = true;
    if (auto* area = GetComponent<engine::BoxCollider2D>()) area->enabled = true;
}
