#include "engine/ui/event_system.h"

#include "engine/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"

namespace engine {

namespace {
bool BlockedByGroup(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (!g->blocksRaycasts) return true;
    return false;
}
}  // namespace

Selectable* EventSystem::SelectableAt(World& world, Vec2 p) const {
    Graphic* top = nullptr;
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* g : o.GetComponents<Graphic>())
            if (g->enabled && g->raycastTarget && g->Contains(p) && !BlockedByGroup(o)) top = g;
    });
    if (!top) return nullptr;
    for (GameObject* o = &top->gameObject(); o; o = o->parent())
        for (auto* s : o->GetComponents<Selectable>())
            if (s->enabled) return s;
    return nullptr;
}

void EventSystem::Process(World& world) {
    for (const Touch& t : world.input.touches()) {
        const Vec2 p = Camera::ScreenToWorldPoint(Vec3(t.position.x, t.position.y)).xy();
        switch (t.phase) {
            case TouchPhase::Began: {
                Selectable* s = SelectableAt(world, p);
                pressed_[t.fingerId] = Ref<Selectable>(s);
                if (s && s->IsInteractable()) s->OnPointerDown(p);
                break;
            }
            case TouchPhase::Moved:
                if (auto it = pressed_.find(t.fingerId); it != pressed_.end())
                    if (Selectable* s = it->second.get(); s && s->IsInteractable()) s->OnDrag(p);
                break;
            case TouchPhase::Ended: {
                auto it = pressed_.find(t.fingerId);
                if (it == pressed_.end()) break;
                Selectable* s = it->second.get();
                pressed_.erase(it);
                if (!s || !s->IsInteractable() || SelectableAt(world, p) != s) break;
                if (auto* field = dynamic_cast<InputField*>(s)) {
                    if (InputField* old = focused_.get(); old && old != field) old->DeactivateInputField();
                    focused_ = Ref<InputField>(field);
                } else if (InputField* old = focused_.get()) {
                    old->DeactivateInputField();
                    focused_ = nullptr;
                }
                s->OnPointerClick();
                break;
            }
            case TouchPhase::Canceled: pressed_.erase(t.fingerId); break;
            case TouchPhase::Stationary: break;
        }
    }
    InputField* field = focused_.get();
    if (!field || !field->isFocused()) return;
    const std::string& typed = world.input.inputString();
    std::string run;
    for (char c : typed) {
        if (c == '\b' || c == '\n' || c == '\r') {
            if (!run.empty()) field->Type(run);
            run.clear();
            if (c == '\b') field->Backspace();
            else field->Submit();
        } else {
            run += c;
        }
    }
    if (!run.empty()) field->Type(run);
}

}  // namespace engine

engine::InputField* engine::EventSystem::focused() const { return focused_.get(); }
