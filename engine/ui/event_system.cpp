/*
 * Routes each touch to a widget or a scroll view, then passes typed characters to the focused
 * field. A touch's beginning records what it may press and which view it may drag, both by finger.
 * Movement can turn the touch into a drag, which drops the press, and the lift clicks only if the
 * press is still there and the same widget lies under the finger. Widgets and views are held by
 * reference and looked up again at each step, because they may be gone by then.
 */
#include "engine/ui/event_system.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"

namespace engine {

namespace {
// True when a group at or above the object has blocksRaycasts switched off, which lets touches
// pass through to what lies behind.
bool BlockedByGroup(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (!g->blocksRaycasts) return true;
    return false;
}

// The nearest enabled scroll view, starting with the object itself; null when there is none.
ScrollRect* ViewAbove(const GameObject* o) {
    for (; o; o = o->parent())
        for (auto* view : o->GetComponents<ScrollRect>())
            if (view->enabled) return view;
    return nullptr;
}

// The nearest enabled selectable at or above the graphic.
Selectable* SelectableAbove(const Graphic* top) {
    if (!top) return nullptr;
    for (GameObject* o = &top->gameObject(); o; o = o->parent())
        for (auto* s : o->GetComponents<Selectable>())
            if (s->enabled) return s;
    return nullptr;
}

}  // namespace

Graphic* EventSystem::GraphicAt(World& world, Vec2 p) const {
    Graphic* top = nullptr;
    // The last match wins, so the result is the top-most graphic only as long as objects are
    // visited from back to front.
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* g : o.GetComponents<Graphic>())
            if (g->enabled && g->raycastTarget && g->Contains(p) && !BlockedByGroup(o) &&
                RectMask2D::Reaches(o, p))
                top = g;
    });
    return top;
}

Selectable* EventSystem::SelectableAt(World& world, Vec2 p) const {
    return SelectableAbove(GraphicAt(world, p));
}

// Records the touch for its finger. The widget and the view both come from the top graphic, so a
// touch that hits no graphic starts neither a press nor a drag.
void EventSystem::Began(World& world, int finger, Vec2 p) {
    Graphic* top = GraphicAt(world, p);
    Selectable* s = SelectableAbove(top);
    ScrollRect* view = top ? ViewAbove(&top->gameObject()) : nullptr;
    // A slider keeps its own drags.
    if (view && dynamic_cast<Slider*>(s)) view = nullptr;
    if (view) {
        drags_[finger] = {Ref<ScrollRect>(view), p, false};
        // The drag record stays, so the finger that stopped the glide can go on to drag the list.
        if (view->Catch()) s = nullptr;  // the touch stopped a glide
    }
    // Stored even when empty or not interactable; whether it may be pressed is checked again at
    // the lift.
    pressed_[finger] = Ref<Selectable>(s);
    if (s && s->IsInteractable()) s->OnPointerDown(p);
}

void EventSystem::Moved(int finger, Vec2 p) {
    if (auto d = drags_.find(finger); d != drags_.end()) {
        ScrollRect* view = d->second.view.get();
        // World units become canvas units, the measure of the threshold. The distance counts from
        // where the touch began: (15, 20) is 25 units and starts a drag, while exactly 24 does
        // not.
        const Vec2 moved = (p - d->second.start) * CanvasMetrics::kUnitsPerWorldUnit;
        if (view && !d->second.dragging &&
            std::hypot(moved.x, moved.y) > ScrollRect::kDragThreshold) {
            d->second.dragging = true;
            pressed_.erase(finger);  // a tap that became a drag presses nothing
            // The drag begins at the original touch point and the current point follows at once
            // below, so the view also gets the travel made before the threshold.
            view->OnBeginDrag(d->second.start);
        }
        if (view && d->second.dragging) {
            view->OnDrag(p);
            return;
        }
    }
    // Reached when no view is being dragged: sliders get their moves here.
    if (auto it = pressed_.find(finger); it != pressed_.end())
        if (Selectable* s = it->second.get(); s && s->IsInteractable()) s->OnDrag(p);
}

// Closes the drag record, telling the view only if a drag really started. The press is left for
// Process to settle.
void EventSystem::Ended(int finger) {
    auto d = drags_.find(finger);
    if (d == drags_.end()) return;
    if (ScrollRect* view = d->second.view.get(); view && d->second.dragging) view->OnEndDrag();
    drags_.erase(d);
}

void EventSystem::Process(World& world) {
    for (const Touch& t : world.input.touches()) {
        const Vec2 p = Camera::ScreenToWorldPoint(Vec3(t.position.x, t.position.y)).xy();
        switch (t.phase) {
            case TouchPhase::Began:
                Began(world, t.fingerId, p);
                break;
            case TouchPhase::Moved:
                Moved(t.fingerId, p);
                break;
            case TouchPhase::Ended: {
                // The last move of a touch may come with its lift.
                if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) Moved(t.fingerId, p);
                Ended(t.fingerId);
                // Looked up only after the last move, which may have started a drag and erased the
                // press.
                auto it = pressed_.find(t.fingerId);
                if (it == pressed_.end()) break;
                Selectable* s = it->second.get();
                pressed_.erase(it);
                // A finger that slid off, or a widget disabled or covered meanwhile, gives no
                // click. Focus also stays as it is, since the code below is not reached.
                if (!s || !s->IsInteractable() || SelectableAt(world, p) != s) break;
                if (auto* field = dynamic_cast<InputField*>(s)) {
                    if (InputField* old = focused_.get(); old && old != field)
                        old->DeactivateInputField();
                    focused_ = Ref<InputField>(field);
                } else if (InputField* old = focused_.get()) {
                    old->DeactivateInputField();
                    focused_ = nullptr;
                }
                s->OnPointerClick();
                break;
            }
            case TouchPhase::Canceled:
                // A cancelled touch still ends its drag, but its press is dropped without a click.
                Ended(t.fingerId);
                pressed_.erase(t.fingerId);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    // Runs after the touches, so a field focused in this frame already receives this frame's
    // typing.
    InputField* field = focused_.get();
    if (!field || !field->isFocused()) return;
    const std::string& typed = world.input.inputString();
    // Collects plain characters and flushes them before each control character to keep the order:
    // "ab", backspace, "c" becomes Type("ab"), Backspace, Type("c").
    std::string run;
    for (char c : typed) {
        if (c == '\b' || c == '\n' || c == '\r') {
            if (!run.empty()) field->Type(run);
            run.clear();
            if (c == '\b')
                field->Backspace();
            else
                field->Submit();
        } else {
            run += c;
        }
    }
    if (!run.empty()) field->Type(run);
}

}  // namespace engine

// May return a field that is no longer active itself, which is why Process also asks isFocused.
engine::InputField* engine::EventSystem::focused() const { return focused_.get(); }
