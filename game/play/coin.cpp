#include "game/play/coin.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/world.h"
#include "game/play/note.h"
#include "game/play/score_keeper.h"
#include "game/play/song_manager.h"
#include "game/play/touch_area.h"

void Coin::Start() {
    timeInstantiated = SongManager::GetAudioSourceTime();
    collid = GetComponent<engine::BoxCollider2D>();
    Fall();
}

// A tap is taken at its own moment: one that came down while the coin was still in the lane is
// collected even when the frame that reads it finds the coin gone (its collider stays where the
// coin was last placed until the end of the frame).
void Coin::Update() {
    const bool falling = Fall();
    if (engine::Input::touchCount() != 1) return;
    theTouch = engine::Input::GetTouch(0);
    if (theTouch.phase != engine::TouchPhase::Began || hit) return;
    if (!falling) {
        const SongManager* s = SongManager::Instance;
        if (!s || s->ended) return;
        const double fraction =
            (SongManager::SongTimeAt(theTouch.time) - timeInstantiated) / (2.0 * s->noteTime);
        if (fraction > 1.0) return;
    }
    if (play::TouchLands(theTouch, collid.get())) {
        Hit();
        hit = true;
    }
}

// The song time stands still while the song is paused, so a coin stands still too without
// looking at the pause flag. Once the song has ended its clock no longer runs: a coin still
// falling then leaves the lane (one in flight finishes its flight).
bool Coin::Fall() {
    const float t = Note::FallFraction(timeInstantiated);
    const bool over = !SongManager::Instance || (SongManager::Instance->ended && !hit);
    if (over || t > 1.0f) {
        engine::Destroy(gameObject());
        return false;
    }
    if (!hit) {
        transform().localPosition = engine::Vec3(0, Note::FallY(std::max(t, 0.0f)), 0);
        if (collid) collid->enabled = true;
    }
    if (auto* picture = GetComponent<engine::SpriteRenderer>()) {
        picture->enabled = true;
        if (hit) picture->color = engine::Color::White();
    }
    return true;
}

// The three tweens run together, in world units: the flight ends above the top of the screen,
// right of centre, where the "+1" shows.
void Coin::Hit() {
    ScoreKeeper::CoinHit();
    if (sound) sound->Play();
    // A coin on its way out must not take a tap meant for a note it passes over.
    if (collid) collid->enabled = false;
    engine::GameObject& self = gameObject();
    engine::Tween::MoveX(self, -1, 0.4f);
    engine::Tween::Move(self, engine::Vec3(1.2f, 5.5f, 0), 0.8f)
        .SetEase(engine::Ease::OutCubic)
        .SetOnComplete([coin = engine::Ref<Coin>(this)] {
            if (coin) coin->DestroyMe();
        });
    engine::Tween::Scale(self, engine::Vec3(0.5f, 0.5f, 1), 0.8f).SetEase(engine::Ease::OutCubic);
}

void Coin::DestroyMe() { engine::Destroy(gameObject()); }
