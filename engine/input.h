#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels with the origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // Seconds on the input clock (InputState::Now) of the event that gave the touch its phase:
    // the moment the finger came down, moved or lifted, which is earlier than the frame that
    // reads it. A touch resting since the last frame carries the frame's moment.
    double time = 0;
};

// Touches and mouse buttons as the game reads them in one frame. Backends queue raw events at any
// time; BeginFrame turns them into this frame's phases: a touch that went down shows Began for one
// frame, a lifted one Ended for one frame and is gone in the next. A touch that goes down and up
// between two frames still shows Began first and Ended in the following frame.
class InputState {
  public:
    enum class Kind { Down, Move, Up, Cancel };
    // `atSeconds` is the event's moment on the input clock; none: the next frame's moment.
    void QueueTouch(int fingerId, Vec2 screenPosition, Kind kind,
                    std::optional<double> atSeconds = std::nullopt);
    void QueueMouse(int button, bool down, Vec2 screenPosition);
    void QueueMouseMove(Vec2 screenPosition);
    void QueueText(const std::string& utf8);
    // A file dropped on the window (its path), kept until the game takes it.
    void QueueDroppedFile(std::string path) { dropped_.push_back(std::move(path)); }
    std::vector<std::string> TakeDroppedFiles() { return std::exchange(dropped_, {}); }
    // Mouse wheel turns: y up (away from the player) is positive, in notches.
    void QueueScroll(Vec2 notches);
    // A key of the keyboard went down (held-key repeats are not presses), at `atSeconds`.
    void QueueKeyDown(std::optional<double> atSeconds = std::nullopt);

    void BeginFrame();
    // A touch that begins in the frame already under way (after BeginFrame), for a bot that
    // decides during the frame what to press. False when that finger is already down. It ends
    // like any touch, by an Up queued for a later frame.
    bool BeginTouchNow(int fingerId, Vec2 screenPosition,
                       std::optional<double> atSeconds = std::nullopt);

    // The input clock, in seconds: the world's clock unless a backend gives its own (the window's
    // monotonic clock, which its events are stamped on). Judgement maps a touch's moment onto
    // the song clock through it.
    double Now() const { return clock_ ? clock_() : 0.0; }
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The input clock when this frame's input was read.
    double frameTime() const { return frameTime_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[index]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    // Wheel notches turned since last frame, y positive away from the player.
    Vec2 mouseScrollDelta() const { return scroll_; }
    // Text typed this frame (UTF-8), for the focused input field.
    const std::string& inputString() const { return text_; }
    // The moments (input clock) of the keys pressed since last frame, any key, earliest first.
    const std::vector<double>& keyDowns() const { return keyDowns_; }

  private:
    // What a queued event is; the first two carry `id`, a finger or a mouse button.
    enum class Source { Touch, MouseButton, MouseMove, Text, Scroll, KeyDown };
    struct Pending {
        Source source;
        int id;
        Vec2 position;  // screen pixels; wheel notches for Scroll
        Kind kind;
        std::string text;
        std::optional<double> time;
    };
    std::function<double()> clock_;
    double frameTime_ = 0;
    std::deque<Pending> queue_;
    std::vector<Touch> touches_;
    bool held_[3] = {}, down_[3] = {}, up_[3] = {};
    Vec2 mousePosition_;
    Vec2 scroll_;
    std::string text_;
    std::vector<std::string> dropped_;
    std::vector<double> keyDowns_;
};

// The game's view of the current world's input.
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseScrollDelta();
};

}  // namespace engine
