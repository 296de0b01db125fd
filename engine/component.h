#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component_visitor.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// Methods a component offers to be called by name after a delay (Invoke("Loading", 0.5)).
class MethodTable {
  public:
    template <class C>
    void Add(std::string name, void (C::*method)()) {
        methods_[std::move(name)] = [method](Component& c) { (static_cast<C&>(c).*method)(); };
    }
    const std::function<void(Component&)>* Find(std::string_view name) const {
        auto it = methods_.find(std::string(name));
        return it == methods_.end() ? nullptr : &it->second;
    }

  private:
    std::unordered_map<std::string, std::function<void(Component&)>> methods_;
};

// The base of everything attached to a game object. The world calls, in this order: Awake and
// OnEnable when the object first becomes active in the hierarchy, Start before the component's
// first Update, Update once per frame while it is enabled and its object active, OnDisable when
// either stops being so, and OnDestroy at the end of the frame in which it was destroyed.
// Copying a component (when its object is created from a template) copies its fields and none of
// its life: the copy wakes, starts and runs routines of its own.
class Component : public Object {
  public:
    Component() : enabled(this) {}
    Component(const Component& other)
        : Object(other), enabled(this, other.enabled.value_), cloner_(other.cloner_) {}
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The window gained or lost the focus (lost too when it is minimised).
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The audio output the player was hearing went away; the engine reopens one right after.
    virtual void OnAudioOutputLost() {}
    // Lists the methods that Invoke may call by name.
    virtual void DeclareMethods(MethodTable&) {}
    // Tells the visitor this component's kind (see ComponentVisitor); most kinds tell nothing.
    virtual void Accept(ComponentVisitor&) const {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // `enabled = false` switches the component off as in the engine's usual behaviour: OnDisable
    // runs (when it was running) and its routines stop.
    class EnabledFlag {
      public:
        EnabledFlag& operator=(bool v);
        operator bool() const { return value_; }
        EnabledFlag(const EnabledFlag&) = delete;
        EnabledFlag& operator=(const EnabledFlag& o) { return *this = o.value_; }

      private:
        friend class Component;
        explicit EnabledFlag(Component* owner, bool v = true) : owner_(owner), value_(v) {}
        Component* owner_;
        bool value_;
    } enabled;

    // True while enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return running_; }

    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    int runningRoutines() const;

    void Invoke(std::string_view methodName, double delaySeconds);
    void InvokeRepeating(std::string_view methodName, double delaySeconds, double repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking(std::string_view methodName) const;

    template <class T>
    T* GetComponent() const;

  private:
    friend class GameObject;
    friend class World;
    using Cloner = std::shared_ptr<Component> (*)(const Component&);

    void SetEnabled(bool v);
    void RunInvokes(double time);
    void ResumeRoutines(double time, double realTime, int64_t frame, bool endOfFrame);
    void DropFinishedRoutines();

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool awoken_ = false;
    bool running_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool resumingRoutines_ = false;

    struct RoutineSlot {
        Routine routine;
        bool stopped = false;
    };
    std::vector<std::unique_ptr<RoutineSlot>> routines_;

    struct PendingInvoke {
        std::string name;
        double dueTime;
        double repeatSeconds;  // 0: once
        bool cancelled = false;
    };
    std::vector<PendingInvoke> invokes_;
    std::unique_ptr<MethodTable> methods_;
};

}  // namespace engine
