#include "game/play/long_note.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/physics2d.h"
#include "engine/sprite_renderer.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/play/long_input_control.h"
#include "game/play/note.h"
#include "game/play/note_parts.h"
#include "game/play/song_manager.h"

void LongNote::Start() {
    input_ = GetComponent<LongInputControl>();
    timeInstantiated = SongManager::GetAudioSourceTime();
    Fall();
}

void LongNote::Update() { Fall(); }

void LongNote::Fall() {
    if (SongManager::GameIsPaused || !SongManager::Instance) return;
    const SongManager& song = *SongManager::Instance;
    const float t = Note::FallFraction(timeInstantiated);
    if (t > 2.0f) {
        engine::Destroy(gameObject());
        return;
    }
    if ((input_ && input_->hit) || keepMoving) return;
    const float y = transform().localPosition.y;
    const float despawn = song.noteDespawnY();
    if (y > despawn - offset && y < despawn + offset) {
        keepMoving = true;
        StartCoroutine(LerpPosition(2 * despawn, 2 * song.noteTime));
    }
    // Placed in the same frame as the glide begins; the glide's first step then moves it on.
    transform().localPosition = engine::Vec3(0, Note::FallY(std::clamp(t, 0.0f, 1.0f)), 0);
    ShowParts();
}

using play::ChildAt;

// The bar, the tile, the three arrows and the touch area.
void LongNote::ShowParts() {
    auto show = [](engine::GameObject* o) {
        if (!o) return;
        if (auto* picture = o->GetComponent<engine::SpriteRenderer>()) picture->enabled = true;
    };
    engine::GameObject& self = gameObject();
    show(&self);
    show(ChildAt(&self, 0));
    engine::GameObject* arrow = ChildAt(&self, 1);
    show(arrow);
    engine::GameObject* arrow2 = ChildAt(arrow, 0);
    show(arrow2);
    show(ChildAt(arrow2, 0));
    if (auto* area = GetComponent<engine::BoxCollider2D>()) area->enabled = true;
}

// Goes on while the song is paused: it moves by frame time, not by the song clock.
engine::Routine LongNote::LerpPosition(float targetPosition, float duration) {
    const float start = transform().localPosition.y;
    float timer = 0;
    while (timer < duration) {
        const float f = std::clamp(timer / duration, 0.0f, 1.0f);
        transform().localPosition = engine::Vec3(0, start + f * (targetPosition - start), 0);
        timer += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}
