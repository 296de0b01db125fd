#pragma once
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

// A vertical scroll view: its content (a child of the viewport, usually stacked by a
// VerticalLayoutGroup) slides up and down inside the viewport's rectangle, following a finger that
// drags it, the mouse wheel over it, and after a flick its own momentum, slowing down until it
// rests. It never leaves the content's ends: the top of the content stops at the top of the
// viewport, its bottom at the viewport's bottom.
//
// The event system hands it the touches that begin over it. A touch that moves further than
// kDragThreshold becomes a drag and presses nothing; one that stays put is a tap and presses the
// button under it as usual. A touch that lands while the list glides stops the glide and presses
// nothing, as on a phone.
class ScrollRect : public Component {
  public:
    static constexpr float kDragThreshold = 24;  // canvas units a finger moves before it drags
    static constexpr float kCatchSpeed = 120;    // canvas units per second: a glide a tap stops
    static constexpr float kRestSpeed = 4;       // canvas units per second: slower is at rest

    Ref<GameObject> content;   // what scrolls
    Ref<GameObject> viewport;  // the window onto it (empty: this object)
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second of gliding
    float scrollSensitivity = 160;    // local units per wheel notch
    Event<float> onValueChanged;      // the new scroll offset

    // How far the content is scrolled: 0 with its top at the viewport's top, up to maxOffset().
    float offset() const;
    float maxOffset() const;
    void SetOffset(float offset);
    // 1 at the top, 0 at the bottom (a content shorter than the viewport reads 1).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    // The offset at which the content point at local height `contentY` (of the content's own
    // frame) sits in the middle of the viewport, within the ends.
    float OffsetCentring(float contentY) const;

    float velocity = 0;  // local units per second, positive while the content moves up
    bool dragging() const { return dragging_; }

    // From the event system; points in world units.
    void OnBeginDrag(Vec2 worldPoint);
    void OnDrag(Vec2 worldPoint);
    void OnEndDrag();
    void OnScroll(float notches);
    // A touch began over the view: a glide stops. True when it was gliding (the touch then
    // presses nothing).
    bool Catch();

    // A view opens at the top of its content.
    void Start() override;
    void Update() override;

  private:
    GameObject& View() const;
    float ViewHeight() const;
    float LocalY(Vec2 worldPoint) const;  // in the viewport's frame
    void Layout() const;

    bool dragging_ = false;
    float dragStartY_ = 0;  // finger, viewport frame
    float dragStartOffset_ = 0;
    float lastDragY_ = 0;
    float previousOffset_ = 0;  // at the last frame, for the speed of a drag
};

}  // namespace engine
