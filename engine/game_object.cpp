/*
 * Keeps the object tree and works out when a change in it wakes or silences objects. SetActive and
 * SetParent compare activeInHierarchy before and after the change, and tell the world when the
 * answer differs. Attach does the same waking for a single component that joins an object already
 * active.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "engine/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    transform.owner_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    // A template is never active, even with all its flags on, because it is outside the scene.
    return inScene_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent both answers are false, so the flag changes and the world is not
    // told.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (!was && now) world_->Activate(*this);
    if (was && !now) world_->Deactivate(*this);
}

GameObject* GameObject::GetChild(int index) const {
    // Stops a build with asserts; with NDEBUG the next line returns null instead.
    assert(index >= 0 && index < childCount() && "child position out of range");
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // an object cannot become its own descendant
    // Read before the move, while the old parent still counts towards the position.
    const Vec3 world = transform.position();
    const bool was = activeInHierarchy();
    // Parents own their children, so this pointer keeps the object alive between leaving the old
    // list and joining the new one.
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    world_->Detach(*this);
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(self);
    } else {
        world_->roots_.push_back(self);
    }
    const bool inScene = newParent ? newParent->inScene_ : true;
    // The whole subtree takes over the new parent's state, and this must happen before
    // activeInHierarchy is asked again below.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.inScene_ = inScene;
        for (auto& c : o.children_) mark(*c);
    };
    mark(*this);
    if (worldPositionStays) transform.SetPosition(world);
    const bool now = activeInHierarchy();
    if (!was && now) world_->Activate(*this);
    if (was && !now) world_->Deactivate(*this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    // For "EndGamePopup/ReplayButton" the first turn takes the 12 letters before the slash and the
    // second takes the rest. An empty path gives this object, a missing name null. Of children
    // sharing a name, the first one not destroyed is followed, with no return to the others.
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part && !c->destroyed()) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::Attach(std::shared_ptr<Component> component) {
    component->gameObject_ = this;
    components_.push_back(component);
    if (world_->buildDepth_ > 0 || !activeInHierarchy()) return;
    component->awoken_ = true;
    component->Awake();
    // Awake may have switched the component off, deactivated the object or destroyed the
    // component, so all is asked again. If Awake turned the flag off and on, SetEnabled has
    // already run OnEnable and running_ prevents a second call.
    if (component->enabled && !component->running_ && activeInHierarchy() &&
        !component->destroyed()) {
        component->running_ = true;
        world_->mayStart_ = true;
        component->OnEnable();
    }
}

}  // namespace engine
