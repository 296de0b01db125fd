/*
 * Creates tweens, steps them once per frame and writes their values to the target objects. The
 * static Tween calls build a descriptor and hand it to the engine of the object's world; Advance
 * then counts down the delay, reads the start value, applies the eased value and reports
 * completion. Callbacks may start or cancel tweens while Advance is looping, so new ones wait in a
 * second list and ended ones are only flagged until the loop is over. Whatever is flagged as
 * finished is skipped from then on.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine {

// Takes ownership and returns a reference for the chained setters. The descriptor lives on the
// heap, so the reference survives growth of the list, but not the removal of the tween once it has
// ended.
TweenDescr& TweenEngine::Add(std::unique_ptr<TweenDescr> t) {
    t->id_ = nextId_++;
    TweenDescr& ref = *t;
    (advancing_ ? added_ : tweens_).push_back(std::move(t));
    return ref;
}

// Reads the start value from the target just before the first step, so a delayed tween continues
// from wherever earlier tweens have left the object.
void TweenEngine::Begin(TweenDescr& t) {
    t.started_ = true;
    GameObject* obj = t.target.get();
    if (!obj) return;
    const Transform& tr = obj->transform;
    switch (t.kind) {
        case TweenDescr::Kind::MoveLocal:
            t.from = tr.localPosition;
            break;
        case TweenDescr::Kind::MoveWorld:
            t.from = tr.position();
            break;
        case TweenDescr::Kind::MoveX:
            t.fromF = tr.position().x;
            break;
        case TweenDescr::Kind::MoveY:
            t.fromF = tr.position().y;
            break;
        case TweenDescr::Kind::MoveLocalX:
            t.fromF = tr.localPosition.x;
            break;
        case TweenDescr::Kind::MoveLocalY:
            t.fromF = tr.localPosition.y;
            break;
        case TweenDescr::Kind::Scale:
            t.from = tr.localScale;
            break;
        case TweenDescr::Kind::AlphaCanvas:
            // The group has a reference of its own, checked apart from the target's.
            if (CanvasGroup* g = t.group.get()) t.fromF = g->alpha;
            break;
        // The caller gave both ends of a value tween, so there is nothing to read from the object.
        case TweenDescr::Kind::Value:
        case TweenDescr::Kind::ValueVec3:
            break;
    }
}

// Computes both the vector and the scalar value and lets the kind decide which one is written.
// Value kinds write nothing to the object and act only through their callbacks.
void TweenEngine::Apply(TweenDescr& t, float ratio) {
    const float e = Evaluate(t.ease, ratio);
    const Vec3 v = Lerp(t.from, t.to, e);
    const float f = Lerp(t.fromF, t.toF, e);
    GameObject* obj = t.target.get();
    if (!obj) return;
    Transform& tr = obj->transform;
    switch (t.kind) {
        case TweenDescr::Kind::MoveLocal:
            tr.localPosition = v;
            break;
        case TweenDescr::Kind::MoveWorld:
            tr.SetPosition(v);
            break;
        // Reads the position afresh at each step and replaces one axis, so a MoveY or another
        // script can drive the other axes at the same time.
        case TweenDescr::Kind::MoveX: {
            Vec3 p = tr.position();
            p.x = f;
            tr.SetPosition(p);
            break;
        }
        case TweenDescr::Kind::MoveY: {
            Vec3 p = tr.position();
            p.y = f;
            tr.SetPosition(p);
            break;
        }
        case TweenDescr::Kind::MoveLocalX:
            tr.localPosition.x = f;
            break;
        case TweenDescr::Kind::MoveLocalY:
            tr.localPosition.y = f;
            break;
        case TweenDescr::Kind::Scale:
            tr.localScale = v;
            break;
        case TweenDescr::Kind::AlphaCanvas:
            if (CanvasGroup* g = t.group.get()) g->alpha = f;
            break;
        case TweenDescr::Kind::Value:
            break;
        case TweenDescr::Kind::ValueVec3:
            break;
    }
    // A scalar Value tween reports its current number, the other kinds their eased ratio. A
    // callback that cancels the tween here also prevents its completion call, since Advance checks
    // the flag after Apply.
    if (t.onUpdateFloat) t.onUpdateFloat(t.kind == TweenDescr::Kind::Value ? f : e);
    if (t.onUpdateVec3) t.onUpdateVec3(v);
}

void TweenEngine::Advance(float dt) {
    advancing_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenDescr& t = *tweens_[i];
        // Covers tweens cancelled earlier in this same pass, perhaps by another tween's callback.
        if (t.finished_) continue;
        if (!t.target) {  // its object was destroyed
            t.finished_ = true;
            continue;
        }
        float step = dt;
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // With a delay of 0.05 and a frame of 0.08, delay becomes -0.03 and the tween starts
            // 0.03 seconds in, so no time is lost.
            step = -t.delay;  // the part of this frame after the delay
            t.delay = 0;
        }
        if (!t.started_) Begin(t);
        t.passed += step;
        // Frame steps add up in binary: a tween within a microsecond of its end has ended.
        const float ratio =
            t.duration <= 0 || t.passed >= t.duration - 1e-6f ? 1.0f : t.passed / t.duration;
        Apply(t, ratio);
        if (ratio >= 1 && !t.finished_) {
            // Flagged before the callback runs, so IsTweening no longer counts this tween when
            // asked from inside it.
            t.finished_ = true;
            if (t.onComplete) {
                // Moved out first, so the callback and what it captured are released right after
                // the call.
                auto done = std::move(t.onComplete);
                done();
            }
        }
    }
    advancing_ = false;
    // Removal waits for the end of the loop: erasing earlier would shift the indices and destroy a
    // descriptor still in use.
    std::erase_if(tweens_, [](const std::unique_ptr<TweenDescr>& t) { return t->finished_; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

// Flags matches in both lists, then removes them at once where possible. During Advance the main
// list keeps its flagged entries until the loop ends, while the waiting list can shrink
// immediately because the loop does not walk it.
void TweenEngine::Cancel(const GameObject* target) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->target.get() == target) t->finished_ = true;
    if (!advancing_)
        std::erase_if(tweens_, [](const std::unique_ptr<TweenDescr>& t) { return t->finished_; });
    std::erase_if(added_, [](const std::unique_ptr<TweenDescr>& t) { return t->finished_; });
}

// Only flags the tween; the running or next Advance removes it. Ids start at 1, so 0 matches
// nothing.
void TweenEngine::Cancel(int id) {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->id_ == id) t->finished_ = true;
}

// Counts tweens still in their delay, and skips flagged ones that have not been removed yet.
bool TweenEngine::IsTweening(const GameObject* target) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->finished_ && t->target.get() == target) return true;
    return false;
}

namespace {
// The tween is registered before the caller fills in its end value, which works because nothing is
// evaluated until the engine advances.
TweenDescr& Make(GameObject& obj, TweenDescr::Kind kind, float seconds) {
    auto t = std::make_unique<TweenDescr>();
    t->kind = kind;
    t->target = Ref<GameObject>(obj);
    t->duration = seconds;
    return obj.world().tweens.Add(std::move(t));
}
}  // namespace

TweenDescr& Tween::MoveLocal(GameObject& o, Vec3 to, float s) {
    auto& t = Make(o, TweenDescr::Kind::MoveLocal, s);
    t.to = to;
    return t;
}
TweenDescr& Tween::Move(GameObject& o, Vec3 to, float s) {
    auto& t = Make(o, TweenDescr::Kind::MoveWorld, s);
    t.to = to;
    return t;
}
TweenDescr& Tween::MoveX(GameObject& o, float to, float s) {
    auto& t = Make(o, TweenDescr::Kind::MoveX, s);
    t.toF = to;
    return t;
}
TweenDescr& Tween::MoveY(GameObject& o, float to, float s) {
    auto& t = Make(o, TweenDescr::Kind::MoveY, s);
    t.toF = to;
    return t;
}
TweenDescr& Tween::MoveLocalX(GameObject& o, float to, float s) {
    auto& t = Make(o, TweenDescr::Kind::MoveLocalX, s);
    t.toF = to;
    return t;
}
TweenDescr& Tween::MoveLocalY(GameObject& o, float to, float s) {
    auto& t = Make(o, TweenDescr::Kind::MoveLocalY, s);
    t.toF = to;
    return t;
}
TweenDescr& Tween::Scale(GameObject& o, Vec3 to, float s) {
    auto& t = Make(o, TweenDescr::Kind::Scale, s);
    t.to = to;
    return t;
}
TweenDescr& Tween::AlphaCanvas(CanvasGroup& g, float to, float s) {
    // The group's object becomes the target, so cancelling by object stops the fade too.
    auto& t = Make(g.gameObject(), TweenDescr::Kind::AlphaCanvas, s);
    t.group = Ref<CanvasGroup>(g);
    t.toF = to;
    return t;
}
// The object is not changed; it ties the tween to a lifetime and lets Cancel and IsTweening find
// it.
TweenDescr& Tween::Value(GameObject& o, float from, float to, float s) {
    auto& t = Make(o, TweenDescr::Kind::Value, s);
    t.fromF = from;
    t.toF = to;
    return t;
}
TweenDescr& Tween::Value(GameObject& o, Vec3 from, Vec3 to, float s) {
    auto& t = Make(o, TweenDescr::Kind::ValueVec3, s);
    t.from = from;
    t.to = to;
    return t;
}
void Tween::Cancel(GameObject& o) { o.world().tweens.Cancel(&o); }
// An id carries no world, so the current one is searched. Each engine numbers its own tweens, so
// an id is meaningful only in the world that issued it.
void Tween::Cancel(int id) { World::Current().tweens.Cancel(id); }
bool Tween::IsTweening(GameObject& o) { return o.world().tweens.IsTweening(&o); }

}  // namespace engine
