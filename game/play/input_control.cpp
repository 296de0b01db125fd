#include "game/play/input_control.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/play/note_parts.h"
#include "game/play/score_keeper.h"
#include "game/play/song_manager.h"
#include "game/play/touch_area.h"

using play::ChildAt;
using play::Random;

void InputControl::Awake() {
    engine::GameObject& self = gameObject();
    collid = GetComponent<engine::BoxCollider2D>();
    sr = GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* glow = ChildAt(&self, 0)) {
        background = glow;
        bg = glow->GetComponent<engine::SpriteRenderer>();
    }
    if (engine::GameObject* afterimage = ChildAt(&self, 1))
        ghost = afterimage->GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* mark = ChildAt(&self, 2)) star = mark;
}

void InputControl::Start() {
    if (sr && !Colors.empty()) {
        std::uniform_int_distribution<size_t> pick(0, Colors.size() - 1);
        sr->color = Colors[pick(Random())];
    }
    if (!isStar && star) engine::Destroy(*star);
}

bool InputControl::Lands(const engine::Touch& touch) const {
    return play::TouchLands(touch, collid.get());
}

void InputControl::Update() {
    // Touches count whether or not the song runs: a tap on a note during a pause hits it.
    const int touches = engine::Input::touchCount();
    if (touches == 1) {
        theTouch = engine::Input::GetTouch(0);
        if (theTouch.phase == engine::TouchPhase::Began && Lands(theTouch) && !hit)
            JudgeHit(theTouch.time);
    } else if (touches == 2) {
        // A new finger lets the held one count as well, at the moment the new one came down.
        theTouch = engine::Input::GetTouch(0);
        theTouch1 = engine::Input::GetTouch(1);
        const bool began0 = theTouch.phase == engine::TouchPhase::Began;
        const bool began1 = theTouch1.phase == engine::TouchPhase::Began;
        if (began0 || began1) {
            const double newest = began0 && began1 ? std::max(theTouch.time, theTouch1.time)
                                  : began0         ? theTouch.time
                                                   : theTouch1.time;
            if (Lands(theTouch)) {
                if (!hit) JudgeHit(began0 ? theTouch.time : newest);
            } else if (Lands(theTouch1)) {
                if (!hit) JudgeHit(began1 ? theTouch1.time : newest);
            }
        }
    }

    const SongManager* song = SongManager::Instance;
    if (!SongManager::GameIsPaused && !hit && song &&
        timeStamp + song->marginOfError < SongManager::GetJudgedTime()) {
        ScoreKeeper::Miss();
        if (sr && !Colors.empty()) sr->color = Colors[0];
        hit = true;
        judgedInFrame = engine::Time::frameCount();
    }
}

// The touch is judged at its own moment: one that came down after the note's last moment
// (read in a later frame) is no hit, and the miss rule takes the note instead.
void InputControl::JudgeHit(double touchMoment) {
    const double judged = SongManager::JudgedTimeAt(touchMoment);
    const SongManager* song = SongManager::Instance;
    if (!SongManager::GameIsPaused && song && timeStamp + song->marginOfError < judged) return;
    ScoreKeeper::Hit(index);
    if (sr) sr->enabled = false;
    if (background) background->SetActive(true);
    if (bg) bg->enabled = true;
    if (ghost) ghost->enabled = true;
    StartCoroutine(Tween());
    ScoreKeeper::Inacurate(judged - timeStamp);
    hit = true;
    judgedInFrame = engine::Time::frameCount();
}

// The glow and the afterimage stay where the note was hit for a fifth of a second.
engine::Routine InputControl::Tween() {
    co_await engine::WaitForSeconds{0.1};
    if (bg) bg->enabled = false;
    co_await engine::WaitForSeconds{0.1};
    if (ghost) ghost->enabled = false;
    engine::Destroy(gameObject());
}
