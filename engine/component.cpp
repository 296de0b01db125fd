/*
 * Switches components on and off, and runs their coroutines and the delayed calls they make by
 * name. Both kinds of work are stored in the component, and the first entry of either puts it on
 * the world's scheduled_ list. ResumeRoutines and RunInvokes then walk the entries with the clock
 * values they are given. The code they run may start or stop more work, so entries are marked
 * first and erased once no pass is walking the list.
 */
#include "engine/component.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

// Needs an attached component: gameObject_ is null until GameObject::Attach sets it, so a
// constructor cannot call this.
Transform& Component::transform() const { return gameObject_->transform; }

Component::EnabledFlag& Component::EnabledFlag::operator=(bool v) {
    owner_->SetEnabled(v);
    return *this;
}

void Component::SetEnabled(bool v) {
    if (enabled.value_ == v) return;
    enabled.value_ = v;
    // With no object, before Awake or after destruction, the new value is stored and no callback
    // runs.
    if (!gameObject_ || !awoken_ || destroyed()) return;
    if (v && !running_ && gameObject_->activeInHierarchy()) {
        // Set before OnEnable, so a callback that assigns the flag again meets the new state and
        // OnEnable is not entered twice.
        running_ = true;
        gameObject_->world().mayStart_ = true;
        OnEnable();
    } else if (!v && running_) {
        running_ = false;
        OnDisable();
        StopAllCoroutines();
    }
}

void Component::StartCoroutine(Routine routine) {
    if (!routine) return;
    // A component on an inactive object, or switched off, cannot start routines, as in the
    // engine's usual behaviour; one that is waking (Awake, before its OnEnable) can.
    const bool waking = awoken_ && enabled && gameObject_ && gameObject_->activeInHierarchy();
    if ((!running_ && !waking) || destroyed()) {
        LogWarning("Routine not started: its component is inactive");
        return;
    }
    World& w = gameObject_->world();
    if (routines_.empty() && invokes_.empty())
        w.scheduled_.push_back(std::static_pointer_cast<Component>(shared_from_this()));
    auto slot = std::make_unique<RoutineSlot>();
    // The slot lives on the heap, so s stays valid when the routine starts another one and
    // routines_ grows.
    RoutineSlot* s = slot.get();
    routines_.push_back(std::move(slot));
    s->routine = std::move(routine);
    // A routine may start another, so the old value is restored: the inner call must not erase
    // slots that an outer pass is still using.
    const bool outer = resumingRoutines_;
    resumingRoutines_ = true;
    s->routine.Begin(w.time.time, w.time.realtimeSinceStartup, w.time.frameCount);
    resumingRoutines_ = outer;
    if (!outer) DropFinishedRoutines();
}

void Component::StopAllCoroutines() {
    for (auto& s : routines_) s->stopped = true;
    if (!resumingRoutines_) DropFinishedRoutines();
}

int Component::runningRoutines() const {
    int n = 0;
    for (auto& s : routines_)
        if (!s->stopped && !s->routine.done()) ++n;
    return n;
}

void Component::DropFinishedRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) {
        return s->stopped || s->routine.done();
    });
}

void Component::ResumeRoutines(double time, double realTime, int64_t frame, bool endOfFrame) {
    if (routines_.empty()) return;
    resumingRoutines_ = true;
    // The size is read again at each turn, so a routine started during the pass is stepped in it
    // too.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot* s = routines_[i].get();
        if (s->stopped) continue;
        s->routine.Step(time, realTime, frame, endOfFrame);
    }
    resumingRoutines_ = false;
    DropFinishedRoutines();
}

void Component::Invoke(std::string_view methodName, double delaySeconds) {
    InvokeRepeating(methodName, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view methodName, double delaySeconds,
                                double repeatSeconds) {
    // Unlike StartCoroutine, this accepts a component that is inactive or switched off.
    if (!gameObject_ || destroyed()) return;
    World& w = gameObject_->world();
    if (routines_.empty() && invokes_.empty())
        w.scheduled_.push_back(std::static_pointer_cast<Component>(shared_from_this()));
    invokes_.push_back({std::string(methodName), w.time.time + delaySeconds, repeatSeconds});
}

void Component::CancelInvoke() {
    // Marking keeps the positions in invokes_ steady for a RunInvokes in progress.
    for (auto& i : invokes_) i.cancelled = true;
}

void Component::CancelInvoke(std::string_view methodName) {
    for (auto& i : invokes_)
        if (i.name == methodName) i.cancelled = true;
}

bool Component::IsInvoking(std::string_view methodName) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.name == methodName) return true;
    return false;
}

void Component::RunInvokes(double time) {
    if (invokes_.empty()) return;
    if (!methods_) {
        methods_ = std::make_unique<MethodTable>();
        DeclareMethods(*methods_);
    }
    // Calls made by a called method wait for the next frame.
    const size_t due = invokes_.size();
    for (size_t i = 0; i < due && i < invokes_.size(); ++i) {
        if (invokes_[i].cancelled || invokes_[i].dueTime > time + 1e-9) continue;
        const std::string name = invokes_[i].name;
        // The entry is settled before the call, so a method can cancel its own repeat. The next
        // time counts from the due time: due at 1.0, repeating every 0.5 and run at 1.03, it is
        // next due at 1.5.
        if (invokes_[i].repeatSeconds > 0)
            invokes_[i].dueTime += invokes_[i].repeatSeconds;
        else
            invokes_[i].cancelled = true;
        if (auto* m = methods_->Find(name))
            (*m)(*this);
        else
            LogError("Invoke: no method named \"" + name + "\"");
        if (destroyed()) return;
    }
    std::erase_if(invokes_, [](const PendingInvoke& p) { return p.cancelled; });
}

}  // namespace engine
