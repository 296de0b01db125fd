/*
 * Collects raw input events in a queue and turns them into one frame's state of touches, mouse
 * buttons, wheel, text and keys. BeginFrame first ages the previous state, then drains the queue
 * in order. An event that would hide a phase the game has not yet seen goes to a second list,
 * which becomes the queue of the next frame. The static Input functions read the state of the
 * current world.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

void InputState::QueueTouch(int fingerId, Vec2 p, Kind kind, std::optional<double> atSeconds) {
    queue_.push_back({Source::Touch, fingerId, p, kind, {}, atSeconds});
}
// Mouse events carry no moment of their own, unlike touches and keys.
void InputState::QueueMouse(int button, bool down, Vec2 p) {
    queue_.push_back({Source::MouseButton, button, p, down ? Kind::Down : Kind::Up, {}, {}});
}
void InputState::QueueMouseMove(Vec2 p) {
    queue_.push_back({Source::MouseMove, 0, p, Kind::Move, {}, {}});
}
void InputState::QueueText(const std::string& utf8) {
    queue_.push_back({Source::Text, 0, {}, Kind::Move, utf8, {}});
}
void InputState::QueueScroll(Vec2 notches) {
    queue_.push_back({Source::Scroll, 0, notches, Kind::Move, {}, {}});
}
void InputState::QueueKeyDown(std::optional<double> atSeconds) {
    queue_.push_back({Source::KeyDown, 0, {}, Kind::Down, {}, atSeconds});
}

void InputState::BeginFrame() {
    // Touches that ended last frame are gone now; the others rest until told otherwise.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Read once, so resting touches and events without a time share the same moment.
    frameTime_ = Now();
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.time = frameTime_;
    }
    // An event is never later than the frame that reads it; one held back to a later frame
    // keeps its own moment.
    auto momentOf = [&](const Pending& e) {
        return std::min(e.time.value_or(frameTime_), frameTime_);
    };
    // Presses and releases last one frame; held_ is left alone, as it lasts until the release.
    for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
    text_.clear();
    scroll_ = {};
    keyDowns_.clear();

    std::deque<Pending> later;
    while (!queue_.empty()) {
        // In the switch, continue goes on to the next event, while break leads to the button and
        // touch code below.
        Pending e = std::move(queue_.front());
        queue_.pop_front();
        switch (e.source) {
            case Source::Text:
                text_ += e.text;
                continue;
            case Source::Scroll:
                scroll_ = scroll_ + e.position;
                continue;
            case Source::KeyDown:
                keyDowns_.push_back(momentOf(e));
                continue;
            case Source::MouseMove:
                mousePosition_ = e.position;
                continue;
            case Source::MouseButton:
            case Source::Touch:
                break;
        }
        if (e.source == Source::MouseButton) {
            // The pointer moves even for a button outside 0 to 2, which is otherwise ignored.
            mousePosition_ = e.position;
            if (e.id < 0 || e.id > 2) continue;
            // A press and release inside one frame still give a press frame and a release frame.
            if (e.kind == Kind::Up && down_[e.id]) {
                later.push_back(std::move(e));
                continue;
            }
            if (e.kind == Kind::Down) held_[e.id] = down_[e.id] = true;
            if (e.kind == Kind::Up) {
                // A release with no press before it gives no release frame.
                if (held_[e.id]) up_[e.id] = true;
                held_[e.id] = false;
            }
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.kind) {
            case Kind::Down:
                // The finger may still be listed because it lifted in this very frame. Its Ended
                // phase has to be seen before a new touch can take the same id.
                if (it != touches_.end()) {
                    later.push_back(std::move(e));  // the same finger again: next frame
                } else {
                    touches_.push_back({e.id, e.position, {}, TouchPhase::Began, momentOf(e)});
                }
                break;
            case Kind::Move:
                if (it == touches_.end()) break;
                // This move belongs to a touch whose Down was held back, so it waits behind it.
                // With Up, Down and Move queued for a resting finger, this frame shows Ended and
                // the next shows Began with the movement added.
                if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                    later.push_back(std::move(e));
                    break;
                }
                // Several moves in a frame add up: from x 10 to 14 and then 20, the delta is 4 + 6
                // = 10.
                it->deltaPosition = it->deltaPosition + (e.position - it->position);
                it->position = e.position;
                // A new touch stays Began and keeps the moment it came down, however far it has
                // moved since.
                if (it->phase != TouchPhase::Began) {
                    it->phase = TouchPhase::Moved;
                    it->time = momentOf(e);
                }
                break;
            case Kind::Up:
            case Kind::Cancel:
                if (it == touches_.end()) break;
                // For a touch that began in this frame, the lift waits so that Began is seen. With
                // Down at 1.002 and Up at 1.010, both read at 1.016, the next frame shows Ended,
                // still with the time 1.010.
                if (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended ||
                    it->phase == TouchPhase::Canceled) {
                    later.push_back(std::move(e));
                    break;
                }
                it->deltaPosition = it->deltaPosition + (e.position - it->position);
                it->position = e.position;
                it->phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                it->time = momentOf(e);
                break;
        }
    }
    // Held-back events keep their order and come before anything queued from now on.
    queue_ = std::move(later);
}

bool InputState::BeginTouchNow(int fingerId, Vec2 p, std::optional<double> atSeconds) {
    // A finger that ended in this frame is still listed, so it is refused as well.
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return false;
    // A given moment may be later than the start of the frame but not ahead of the clock. By the
    // next BeginFrame the touch is Stationary, so an Up queued meanwhile ends it there.
    touches_.push_back(
        {fingerId, p, {}, TouchPhase::Began, std::min(atSeconds.value_or(frameTime_), Now())});
    return true;
}

// A button outside 0 to 2 reads as not pressed, here and in the two functions below.
bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && held_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }

// The world is looked up at each call, so the answers follow a change of the current world.
int Input::touchCount() { return World::Current().input.touchCount(); }
// Gives a copy, which later frames leave unchanged. The index is not checked and must be below
// touchCount().
Touch Input::GetTouch(int i) { return World::Current().input.GetTouch(i); }
bool Input::GetMouseButton(int b) { return World::Current().input.GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return World::Current().input.GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return World::Current().input.GetMouseButtonUp(b); }
Vec2 Input::mousePosition() { return World::Current().input.mousePosition(); }
Vec2 Input::mouseScrollDelta() { return World::Current().input.mouseScrollDelta(); }

}  // namespace engine
