#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/compat/coroutine.h"

namespace engine {

// A routine is a member function of a component that returns Routine and waits with co_await:
//
//     engine::Routine InputControl::Tween() {
//         co_await engine::WaitForSeconds{0.1};
//         bg->enabled = false;
//     }
//
// Started with Component::StartCoroutine, it runs at once up to its first wait, belongs to its
// component and is stopped when the component is disabled or destroyed. Waits are measured on the
// world's (scaled) clock and always last at least until the next frame, except EndOfFrame, which
// resumes after this frame's updates, routines and tweens.
struct WaitForSeconds {
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine {
  public:
    enum class Wait { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0;         // seconds on the world clock (scaled or real as the wait says)
        int64_t suspendedFrame = 0;  // the frame in which it last suspended
        std::function<bool()> until;
        coroutine_handle<promise_type> child;
        coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(coroutine_handle<promise_type>::from_promise(*this));
        }
        suspend_always initial_suspend() noexcept { return {}; }
        suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        suspend_always await_transform(WaitForSeconds w);
        suspend_always await_transform(WaitForSecondsRealtime w);
        suspend_always await_transform(NextFrame);
        suspend_always await_transform(EndOfFrame);
        suspend_always await_transform(WaitUntil w);
        suspend_always await_transform(WaitWhile w);
        // Waiting for another routine runs it to its end first, as a nested routine.
        suspend_always await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Runs the routine (and the nested routine it waits for) while its wait is over. `endOfFrame`
    // is true in the end-of-frame phase, when only EndOfFrame waits are due.
    void Step(double time, double realTime, int64_t frame, bool endOfFrame);
    // Runs it up to its first wait.
    void Begin(double time, double realTime, int64_t frame);

  private:
    explicit Routine(coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset();
    static bool Due(promise_type& p, double time, double realTime, int64_t frame, bool endOfFrame);
    coroutine_handle<promise_type> handle_;
};

}  // namespace engine
