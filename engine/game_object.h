/*
 * Holds a scene object together with its children and components, and offers typed searches over
 * them. Ownership runs downwards through shared pointers, while the links to the parent and the
 * world are plain pointers. Components enter through AddComponent, which also records how to copy
 * them, and the searches leave out those already destroyed.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class World;

// An object of a scene: a name, an active flag, ordered children, a transform and components.
// Objects are made by the world (World::CreateObject, Instantiate) and owned by their parent.
class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    Transform transform;

    World& world() const { return *world_; }

    // The object's own flag alone; it can be true while an inactive ancestor keeps the object
    // inactive.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Null for a root object.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    // A path of child names below this object: "EndGamePopup/ReplayButton".
    GameObject* Find(std::string_view path) const;

    // On an active object, Awake and OnEnable run before this returns, unless the world is in the
    // middle of building. Fields the caller sets on the result are then too late for them.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        // Remembers the concrete type, so a copy can be made from a plain Component reference. T
        // must therefore be copy constructible. Component's copy constructor passes the cloner on,
        // so copies can be copied again.
        static_cast<Component&>(*c).cloner_ =
            [](const Component& src) -> std::shared_ptr<Component> {
            return std::make_shared<T>(static_cast<const T&>(src));
        };
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Matches by dynamic_cast, so T may be a base class; the earliest attached match wins, and
    // null means none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive children included when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole subtree, since nothing below it can be
        // active.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The live list, without the destroyed() test of the searches. Adding a component while
    // looping over it can invalidate the loop's iterators.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }

    // Part of a scene (and so alive), as opposed to a template kept for Instantiate.
    bool inScene() const { return inScene_; }

  private:
    friend class World;
    friend class Component;
    // One vector is handed down the recursion, so an object's components come before those of its
    // children.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> component);

    World* world_;
    // Not an owner: a shared pointer upwards would form a cycle with children_ and keep both
    // objects alive.
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    // SetParent gives a whole subtree the same value.
    bool inScene_ = true;
    bool pendingDestroy_ = false;
    bool dontDestroyOnLoad_ = false;
};

// Defined here because it needs the full GameObject, which component.h only declares. Null while
// the component is unattached.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
