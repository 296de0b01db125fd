/*
 * Runs coroutines in step with the frame loop. Each co_await passes through an await_transform,
 * which notes in the promise what the routine waits for and in which frame it stopped; Begin runs
 * the body to its first wait, and later Step calls ask Due whether to resume it. A nested routine
 * belongs to the promise of the one awaiting it and is stepped through it.
 */
#include "engine/routine.h"

#include <cstdio>
#include <exception>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
struct Clock {
    double time, realTime;
    int64_t frame;
};
// Waits are timed by the current world's clock, so Step must be given times from that same world.
Clock Now() {
    World& w = World::Current();
    return {w.time.time, w.time.realtimeSinceStartup, w.time.frameCount};
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // No exception crosses the frame loop: a routine that throws is ended and logged.
    try {
        // Rethrown only so that the clauses below can tell its type. The routine then counts as
        // done, and one awaiting it goes on.
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        LogError("Routine ended by an unknown exception");
    }
}

suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    Clock c = Now();
    wait = Wait::Seconds;
    resumeAt = c.time + w.seconds;
    suspendedFrame = c.frame;
    return {};
}
suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Clock c = Now();
    wait = Wait::Realtime;
    resumeAt = c.realTime + w.seconds;
    suspendedFrame = c.frame;
    return {};
}
suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    suspendedFrame = Now().frame;
    return {};
}
suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Wait::EndOfFrame;
    suspendedFrame = Now().frame;
    return {};
}
suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    until = std::move(w.predicate);
    suspendedFrame = Now().frame;
    return {};
}
suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = Wait::Until;
    until = [p = std::move(w.predicate)] { return !p(); };
    suspendedFrame = Now().frame;
    return {};
}
suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    wait = Wait::Child;
    // Emptying the awaited object keeps its destructor from freeing the frame this promise now
    // owns.
    child = std::exchange(nested.handle_, {});
    Clock c = Now();
    suspendedFrame = c.frame;
    if (child) {
        Routine runner(child);
        runner.Begin(c.time, c.realTime, c.frame);
        runner.handle_ = {};  // still owned by this promise
    }
    return {};
}

void Routine::Reset() {
    if (!handle_) return;
    auto& p = handle_.promise();
    // The nested frame goes first, as it may still use locals of the frame awaiting it.
    if (p.child) {
        Routine owned(p.child);
        p.child = {};
    }
    handle_.destroy();
    handle_ = {};
}

bool Routine::Due(promise_type& p, double time, double realTime, int64_t frame, bool endOfFrame) {
    if (endOfFrame) return p.wait == Wait::EndOfFrame;
    if (p.wait == Wait::EndOfFrame) return false;
    // No wait ends in the frame it began: zero seconds awaited in frame 7 resumes in frame 8 at
    // the earliest.
    if (frame <= p.suspendedFrame) return false;
    switch (p.wait) {
        case Wait::None:
        case Wait::NextFrame:
            return true;
        case Wait::Seconds:
            // Ten steps of 0.1 add up to 0.9999999999999999, which without the margin would end a
            // one-second wait a frame late.
            return time >= p.resumeAt - 1e-9;  // the fixed step adds up in binary
        case Wait::Realtime:
            return realTime >= p.resumeAt - 1e-9;
        case Wait::Until:
            return !p.until || p.until();
        case Wait::Child:
            return true;  // handled by the caller
        case Wait::EndOfFrame:
            return false;
    }
    return false;
}

void Routine::Begin(double, double, int64_t) {
    if (!handle_ || handle_.done()) return;
    // Meant for a fresh routine: on a waiting one this would drop the wait and resume it early.
    handle_.promise().wait = Wait::None;
    handle_.resume();
}

void Routine::Step(double time, double realTime, int64_t frame, bool endOfFrame) {
    while (handle_ && !handle_.done()) {
        auto& p = handle_.promise();
        if (p.wait == Wait::Child) {
            Routine child(p.child);
            child.Step(time, realTime, frame, endOfFrame);
            bool finished = child.done();
            // The wrapper only borrowed the handle; `p.child` still owns it.
            child.handle_ = {};
            if (!finished) return;
            Routine(p.child).Reset();
            p.child = {};
            p.wait = Wait::None;
            handle_.resume();  // the nested routine ended: go on in the same frame
            continue;
        }
        if (!Due(p, time, realTime, frame, endOfFrame)) return;
        // Cleared before resuming, because the body sets its next wait while it runs.
        p.wait = Wait::None;
        p.until = nullptr;
        handle_.resume();
        // One resume a call: a loop awaiting EndOfFrame is due again at once and would never leave
        // this pass.
        return;
    }
}

}  // namespace engine
