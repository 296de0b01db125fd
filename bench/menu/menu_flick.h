#pragma once
// A finger that flicks the song list upwards, as a player hunting for a song far down does: a
// quick stroke up the list and a release, and another stroke each time the glide has slowed.
#include "engine/math.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/scroll_rect.h"

namespace bench {

class MenuFlicker {
  public:
    static constexpr int kFinger = 7;
    static constexpr float kStroke = 140;  // canvas units a frame while the finger moves
    static constexpr int kStrokeFrames = 4;
    static constexpr float kFlickAgain = 1500;  // canvas units a second: the glide has slowed

    MenuFlicker(engine::testing::HeadlessWorld& hw, engine::ScrollRect& list)
        : hw_(hw), list_(list) {}

    bool AtEnd() const {
        return stroke_ == 0 && list_.maxOffset() > 0 && list_.offset() >= list_.maxOffset() - 0.5f;
    }

    // One frame: the finger's part of it, then the world's step.
    void Frame() {
        if (stroke_ == 0 && !list_.dragging() && list_.velocity < kFlickAgain) {
            finger_ = {0, -700};
            hw_.BeginTouch(kFinger, finger_);
            stroke_ = 1;
        } else if (stroke_ > 0 && stroke_ <= kStrokeFrames) {
            finger_.y += kStroke;
            hw_.MoveTouch(kFinger, finger_);
            ++stroke_;
        } else if (stroke_ > kStrokeFrames) {
            hw_.EndTouch(kFinger);
            stroke_ = 0;
        }
        hw_.Step();
    }

  private:
    engine::testing::HeadlessWorld& hw_;
    engine::ScrollRect& list_;
    engine::Vec2 finger_;
    int stroke_ = 0;  // 0: the finger is up; 1 to kStrokeFrames: it moves up the list
};

}  // namespace bench
