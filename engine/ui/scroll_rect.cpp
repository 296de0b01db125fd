/*
 * Scrolls by moving the content's local y and stores no separate scroll position: offset() works
 * it out from that y and the two heights. Drags, wheel and glide all go through SetOffset, which
 * keeps the content within its ends. Layout has to run before measuring, because the content's
 * height depends on its rows. During a drag Update measures the speed, and after the release it
 * uses that speed to glide.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/vertical_layout_group.h"
#include "engine/world.h"

namespace engine {

GameObject& ScrollRect::View() const { return viewport ? *viewport : gameObject(); }

float ScrollRect::ViewHeight() const { return View().transform.size.y; }

void ScrollRect::Layout() const {
    if (!content) return;
    if (auto* layout = content->GetComponent<VerticalLayoutGroup>(); layout && layout->enabled)
        layout->SetLayout();
}

float ScrollRect::maxOffset() const {
    if (!content) return 0;
    return std::max(0.0f, content->transform.size.y - ViewHeight());
}

// The content's centre sits half its height below the viewport's top when not scrolled.
float ScrollRect::offset() const {
    if (!content) return 0;
    // With a viewport of 400 and a content of 1000, rest is 200 - 500 = -300; a local y of 0 then
    // means an offset of 300, and the far end is 600.
    const float rest = ViewHeight() / 2 - content->transform.size.y / 2;
    return content->transform.localPosition.y - rest;
}

void ScrollRect::SetOffset(float value) {
    if (!content) return;
    const float clamped = std::clamp(value, 0.0f, maxOffset());
    const float before = offset();
    content->transform.localPosition.y = ViewHeight() / 2 - content->transform.size.y / 2 + clamped;
    // Invoked after the position is written, so a listener that calls offset() reads the new
    // place.
    if (clamped != before) onValueChanged.Invoke(clamped);
}

float ScrollRect::verticalNormalizedPosition() const {
    const float range = maxOffset();
    // With a range of 600, an offset of 150 reads 0.75. The test also avoids dividing by zero.
    return range <= 0 ? 1 : 1 - offset() / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetOffset((1 - std::clamp(value, 0.0f, 1.0f)) * maxOffset());
}

float ScrollRect::OffsetCentring(float contentY) const {
    if (!content) return 0;
    // Local heights count up from the content's centre. For a content of 1000 in a viewport of
    // 400, contentY 0 is 500 from the top and gives an offset of 300.
    const float fromTop = content->transform.size.y / 2 - contentY;
    return std::clamp(fromTop - ViewHeight() / 2, 0.0f, maxOffset());
}

// The viewport stays put while the content slides, so measuring in its frame keeps the scrolling
// from feeding back into the finger's position.
float ScrollRect::LocalY(Vec2 worldPoint) const {
    return View().transform.InverseTransformPoint(Vec3(worldPoint.x, worldPoint.y)).y;
}

void ScrollRect::OnBeginDrag(Vec2 p) {
    Layout();
    dragging_ = true;
    velocity = 0;
    dragStartY_ = lastDragY_ = LocalY(p);
    dragStartOffset_ = previousOffset_ = offset();
}

void ScrollRect::OnDrag(Vec2 p) {
    if (!dragging_) return;
    lastDragY_ = LocalY(p);
    // Computed from the start of the drag rather than added up, so clamping at an end leaves no
    // lasting gap between finger and content.
    SetOffset(dragStartOffset_ + (lastDragY_ - dragStartY_));
}

void ScrollRect::OnEndDrag() {
    dragging_ = false;
    if (!inertia) velocity = 0;
}

void ScrollRect::OnScroll(float notches) {
    Layout();
    velocity = 0;
    // A positive notch goes towards the top: from 400, one notch at 160 gives 240.
    SetOffset(offset() - notches * scrollSensitivity);
}

bool ScrollRect::Catch() {
    const bool gliding = std::fabs(velocity) > kCatchSpeed;
    // Slower glides stop too, but then the touch still counts as a press.
    velocity = 0;
    return gliding;
}

void ScrollRect::Start() {
    Layout();
    SetOffset(0);
}

void ScrollRect::Update() {
    Layout();
    const float dt = static_cast<float>(World::Current().time.unscaledDeltaTime);
    // The wheel turns the list under the mouse pointer.
    const Vec2 wheel = World::Current().input.mouseScrollDelta();
    if (wheel.y != 0) {
        const Vec3 mouse =
            Camera::ScreenToWorldPoint(Vec3(Input::mousePosition().x, Input::mousePosition().y));
        const Vec3 local = View().transform.InverseTransformPoint(mouse);
        const Vec2 half = View().transform.size * 0.5f;
        if (std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y) OnScroll(wheel.y);
    }
    if (dragging_) {
        // The speed of the finger, smoothed over the last frames, is what a release carries on.
        if (dt > 0 && inertia) {
            const float now = (offset() - previousOffset_) / dt;
            // The new speed weighs dt * 10, about a sixth at 60 frames per second and all of it
            // from 0.1 s up. A finger that pauses before lifting lets the speed fade.
            velocity = Lerp(velocity, now, std::min(1.0f, dt * 10));
        }
        previousOffset_ = offset();
        return;
    }
    if (velocity == 0 || dt <= 0) {
        SetOffset(
            offset());  // a content that shrank (a filter hid rows) comes back within its ends
        return;
    }
    // Raising to dt makes the slowdown independent of the frame rate: at 0.135, a speed of 1000 is
    // 135 after one second. The decay alone would not reach zero, hence the cut-off below.
    velocity *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity) < kRestSpeed) velocity = 0;
    const float before = offset();
    SetOffset(before + velocity * dt);
    if (offset() == before) velocity = 0;  // stopped at an end
}

}  // namespace engine
