#include "game/play/long_input_control.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/play/note_parts.h"
#include "game/play/score_keeper.h"
#include "game/play/song_manager.h"
#include "game/play/touch_area.h"

using play::ChildAt;
using play::Random;

namespace {

engine::SpriteRenderer* PictureOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

// The parts by child position: the tile first, the arrow chain second (each arrow the first child
// of the one before), the afterimage third and the star mark fifth.
void LongInputControl::Awake() {
    engine::GameObject& self = gameObject();
    ln = GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* head = ChildAt(&self, 0)) {
        tile = head;
        sr = PictureOf(head);
        collid = head->GetComponent<engine::BoxCollider2D>();
    }
    engine::GameObject* a1 = ChildAt(&self, 1);
    engine::GameObject* a2 = ChildAt(a1, 0);
    engine::GameObject* a3 = ChildAt(a2, 0);
    arrow = a1;
    ar1 = PictureOf(a1);
    ar2 = PictureOf(a2);
    ar3 = PictureOf(a3);
    star = ChildAt(&self, 4);
}

void LongInputControl::Start() {
    canMove = dragging = false;
    oldPos = transform().localPosition.xy();
    if (tile) tileStart_ = tile->transform.localPosition;
    // A length value of -0.5 gives a bar half a note-width tall.
    if (ln) ln->size = {ln->size.x, static_cast<float>(length + 1)};
    if (!Colors.empty()) {
        std::uniform_int_distribution<size_t> pick(0, Colors.size() - 1);
        const engine::Color c = Colors[pick(Random())];
        if (sr) sr->color = c;
        if (ln) ln->color = {c.r, c.g, c.b, 0.5f};
    }
    StartCoroutine(Arrows());
    if (!isStar && star) engine::Destroy(*star);
}

// Touches count whether or not the song runs. Only a single finger that comes down on the tile
// reports the press; with two fingers down a new one lets the drag start, unreported, when the
// first lies on the tile. The note is scored as a tap note is: with two fingers down and one of
// them new, either finger on the tile counts it, so a chord of a tap and a hold scores two hits.
void LongInputControl::ReadTouches() {
    const int touches = engine::Input::touchCount();
    if (touches == 1) {
        theTouch = engine::Input::GetTouch(0);
        if (theTouch.phase == engine::TouchPhase::Began &&
            play::TouchLands(theTouch, collid.get())) {
            canMove = true;
            ScoreKeeper::LongHit(index);
            ++pressesReported;
            JudgePress(theTouch.time);
            dragging = true;
        } else {
            canMove = false;
        }
    } else if (touches == 2) {
        theTouch = engine::Input::GetTouch(0);
        theTouch1 = engine::Input::GetTouch(1);
        if (theTouch.phase == engine::TouchPhase::Began ||
            theTouch1.phase == engine::TouchPhase::Began) {
            const bool first = play::TouchLands(theTouch, collid.get());
            if (first)
                canMove = dragging = true;
            else
                canMove = false;
            const bool began0 = theTouch.phase == engine::TouchPhase::Began;
            const bool began1 = theTouch1.phase == engine::TouchPhase::Began;
            const double newest = began0 && began1 ? std::max(theTouch.time, theTouch1.time)
                                  : began0         ? theTouch.time
                                                   : theTouch1.time;
            if (first)
                JudgePress(began0 ? theTouch.time : newest);
            else if (play::TouchLands(theTouch1, collid.get()))
                JudgePress(began1 ? theTouch1.time : newest);
        }
    }
}

void LongInputControl::Update() {
    ReadTouches();
    if (dragging) Drag();
    if (engine::Input::touchCount() == 0) canMove = dragging = false;
    JudgeMiss();
}

// The first press counts the note as hit, early or late as a tap would be, timed at the touch's
// own moment; later presses still drag it but count nothing more. A press that came after the
// note's last moment (read in a later frame) counts nothing: the miss rule takes the note. The
// note is not ended: it keeps falling under the finger.
void LongInputControl::JudgePress(double touchMoment) {
    if (judged) return;
    const double at = SongManager::JudgedTimeAt(touchMoment);
    const SongManager* song = SongManager::Instance;
    if (!SongManager::GameIsPaused && song && timeStamp + song->marginOfError < at) return;
    judged = true;
    ScoreKeeper::Hit(index);
    ScoreKeeper::Inacurate(at - timeStamp);
}

// Like a tap note, a hold note nobody pressed is missed once it is more than marginOfError late,
// and only while the song runs.
void LongInputControl::JudgeMiss() {
    const SongManager* song = SongManager::Instance;
    if (SongManager::GameIsPaused || judged || !song ||
        timeStamp + song->marginOfError >= SongManager::GetJudgedTime())
        return;
    judged = true;
    ScoreKeeper::Miss();
}

// The note keeps its lane (its starting x) and takes the height of the finger that was read
// first, in the lane's own units, so the tile stays under that finger.
void LongInputControl::Drag() {
    const engine::Vec3 world = engine::Camera::ScreenToWorldPoint(
        engine::Vec3(theTouch.position.x, theTouch.position.y, 0));
    const engine::Transform* lane = transform().parent();
    const float y = lane ? lane->InverseTransformPoint(world).y : world.y;
    transform().localPosition = engine::Vec3(oldPos.x, y, 0);
    if (tile) tile->transform.localPosition = tileStart_;
    if (sr && !Colors.empty()) sr->color = Colors[0];
    // The glow rises by ten a second while the note is held.
    LongHitMoving(index, 100 * engine::Time::deltaTime());
}

void LongInputControl::LongHitMoving(int32_t, float posY) {
    constexpr float kMostGlow = 20;
    if (!glow_) {
        engine::GameObject* obj = gameObject().world().Find("Canvas/PostProcessing");
        if (!obj) return;
        glow_ = obj->GetComponent<engine::PostProcessVolume>();
        if (!glow_) return;
    }
    if (glow_->bloom.intensity < kMostGlow)
        glow_->bloom.intensity = std::min(kMostGlow, glow_->bloom.intensity + posY / 10);
}

void LongInputControl::ShowArrows(bool a1, bool a2, bool a3) {
    if (ar1) ar1->enabled = a1;
    if (ar2) ar2->enabled = a2;
    if (ar3) ar3->enabled = a3;
}

// The light runs from the innermost arrow outwards twice, then fills all three and rests. The
// fall switches every arrow on in each frame, so the chase shows in full once the glide begins.
engine::Routine LongInputControl::Arrows() {
    constexpr double kStep = 0.03;  // seconds
    co_await engine::WaitForSeconds{kStep};
    while (true) {
        for (int run = 0; run < 2; ++run) {
            ShowArrows(false, false, true);
            co_await engine::WaitForSeconds{kStep};
            ShowArrows(false, true, false);
            co_await engine::WaitForSeconds{kStep};
            ShowArrows(true, false, false);
            co_await engine::WaitForSeconds{kStep};
        }
        ShowArrows(false, false, true);
        co_await engine::WaitForSeconds{kStep};
        ShowArrows(false, true, true);
        co_await engine::WaitForSeconds{kStep};
        ShowArrows(true, true, true);
        co_await engine::WaitForSeconds{0.3};
        co_await engine::WaitForSeconds{kStep};
    }
}

void LongInputControl::LongHitEnded(int32_t noteIndex, float posY) {
    ScoreKeeper::LongHitEnded(noteIndex, posY);
}

void LongInputControl::Hit(int32_t noteIndex) {
    ScoreKeeper::Hit(noteIndex);
    if (auto* ghost = PictureOf(ChildAt(&gameObject(), 2))) ghost->enabled = true;
    StartCoroutine(HitEffect());
    const SongManager* song = SongManager::Instance;
    const double margin = song ? song->marginOfError : 0.0;
    ScoreKeeper::Inacurate(SongManager::GetJudgedTime() - margin - timeStamp);
}

void LongInputControl::Miss() { ScoreKeeper::Miss(); }

engine::Routine LongInputControl::HitEffect() {
    co_await engine::WaitForSeconds{0.2};
    if (auto* ghost = PictureOf(ChildAt(&gameObject(), 2))) ghost->enabled = false;
    engine::Destroy(gameObject());
}
