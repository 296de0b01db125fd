/*
 * Runs a world of game objects: who owns them, when their components are called and how they go
 * away. Step plays one frame in a fixed order: input, Start, Update, routines, invokes and tweens,
 * then destruction, then a requested scene load. Destroy and LoadScene only queue their work, so
 * loops over components can hold plain pointers across callbacks. An object is owned by its
 * parent's child list, by the roots or by the templates, and callbacks may change these lists
 * while they are being walked. The free functions and static classes at the end reach a world
 * through the thread's current one or through the object itself.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/log.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {
// Per thread, so a world made on one thread is not current on another.
thread_local World* current = nullptr;
thread_local int cloningDepth = 0;
// Points at the list of the innermost Instantiate that is copying; null outside of one.
thread_local std::vector<std::function<void(const detail::CloneMap&)>>* cloneFixups = nullptr;

// Makes a world the current one for a block and gives the one before it back at the block's end,
// so a world stepped, told or torn down from inside another's frame leaves the outer one current.
class CurrentWorld {
  public:
    explicit CurrentWorld(World& w) : outer_(current) { current = &w; }
    ~CurrentWorld() { current = outer_; }
    CurrentWorld(const CurrentWorld&) = delete;
    CurrentWorld& operator=(const CurrentWorld&) = delete;

  private:
    World* outer_;
};
}  // namespace

namespace detail {
bool CloningActive() { return cloningDepth > 0; }
// Outside a copy there is no list to join, and the fixup is dropped without being called.
void AddCloneFixup(std::function<void(const CloneMap&)> fixup) {
    if (cloneFixups) cloneFixups->push_back(std::move(fixup));
}
}  // namespace detail

// Without an audio engine the world gets a HeadlessAudio, so audio_ is set either way. previous_
// takes the old current world before the body replaces it, which lets the destructor hand it back.
World::World(std::unique_ptr<AudioEngine> audio)
    : audio_(audio ? std::move(audio) : std::make_unique<HeadlessAudio>()),
      events_(std::make_unique<EventSystem>()),
      previous_(current) {
    current = this;
    input.SetClock([this] { return time.realtimeSinceStartup; });
}

World::~World() {
    // Everything goes, with the callbacks the game expects, so singletons clear themselves.
    {
        CurrentWorld scope(*this);
        // A copy, because DestroyNow takes each object out of roots_. Going backwards destroys the
        // newest root first.
        auto roots = roots_;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(**it);
        for (auto& t : templates_) t->destroyed_ = true;
        roots_.clear();
        templates_.clear();
    }
    // The world made after this one goes back to the one made before it.
    if (current == this) current = previous_;
}

World& World::Current() {
    assert(current && "no world exists");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

void World::Step(double dt) {
    CurrentWorld scope(*this);
    time.Advance(dt);
    audio_->Advance(dt);  // simulated audio keeps pace with the frame clock
    for (auto& hook : beforeInput) hook();
    input.BeginFrame();       // touches that began since last frame get phase Began
    events_->Process(*this);  // presses and clicks of buttons, toggles, sliders, fields
    for (auto& hook : beforeUpdate) hook();
    StartPending();         // components activated last frame get Start before their first Update
    UpdateComponents();     // over a snapshot: objects created now wait for the next frame
    StartPending();         // objects activated by an update start now, and update next frame
    ResumeRoutines(false);  // waits are measured on this world's clock
    RunInvokes();
    tweens.Advance(static_cast<float>(time.deltaTime));
    ResumeRoutines(true);                  // end-of-frame routines
    for (auto& hook : endOfFrame) hook();  // screenshots and drawing see the finished frame
    FlushDestroyed();  // last: everything above may still touch what was destroyed this frame
    ApplyPendingLoad();
}

// Gathers the components first and calls them afterwards, so a callback may add objects without
// disturbing the walk. Components still waiting for Start are told too. Each is checked again just
// before its call, since an earlier callback may have disabled it.
void World::Tell(const std::function<void(Component&)>& call) {
    CurrentWorld scope(*this);
    std::vector<Component*> list;
    for (size_t i = 0; i < roots_.size(); ++i) {
        Collect(*roots_[i], list, true);
        Collect(*roots_[i], list, false);
    }
    for (Component* c : list)
        if (c->running_ && !c->destroyed()) call(*c);
}

void World::ApplicationFocus(bool hasFocus) {
    Tell([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::ApplicationPause(bool paused) {
    Tell([&](Component& c) { c.OnApplicationPause(paused); });
}

void World::AudioOutputLost() {
    Tell([](Component& c) { c.OnAudioOutputLost(); });
    std::string error;
    // Tell's own scope has already ended, so the reopening needs another one.
    CurrentWorld scope(*this);
    if (!audio_->ReopenOutput(&error))
        LogError("Audio output not reopened: " + error);
    else
        Log("Audio output reopened: " + audio_->OutputName());
}

// Adds an empty object without activating anything. A child takes over inScene_ from its parent,
// so what is built under a template stays out of the scene as well.
GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        obj->inScene_ = parent->inScene_;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return ref;
}

// Templates live in a list of their own. Collect, Find and ForEachObject start from roots_, so a
// template's components get no Start or Update; it serves as a source for Instantiate.
GameObject& World::CreateTemplate(std::string name) {
    auto obj = std::make_shared<GameObject>(*this, std::move(name));
    obj->inScene_ = false;
    templates_.push_back(obj);
    return *obj;
}

namespace {
// Copies a single object, without components or children; Instantiate's copy adds those. The map
// entry leads from the source's address to its clone, for the fixups.
std::shared_ptr<GameObject> CloneTree(World& w, const GameObject& src, detail::CloneMap& map) {
    auto obj = std::make_shared<GameObject>(w, src.name);
    obj->transform.localPosition = src.transform.localPosition;
    obj->transform.localScale = src.transform.localScale;
    obj->transform.localRotation = src.transform.localRotation;
    obj->transform.size = src.transform.size;
    map[&src] = obj;
    return obj;
}
}  // namespace

// Works in four steps: copy the tree, run the fixups, mark the copies as in or out of the scene,
// then attach and activate. No Awake runs from here until the whole copy is linked up.
GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    detail::CloneMap map;
    std::vector<std::function<void(const detail::CloneMap&)>> fixups;
    // Saved and put back below, so an Instantiate made while a component is being copied collects
    // its own fixups and leaves the outer list alone.
    auto* outerFixups = cloneFixups;
    cloneFixups = &fixups;
    ++cloningDepth;
    std::function<std::shared_ptr<GameObject>(const GameObject&, GameObject*)> copy =
        [&](const GameObject& src, GameObject* newParent) {
            auto obj = CloneTree(*this, src, map);
            obj->activeSelf_ = src.activeSelf_;
            obj->parent_ = newParent;
            for (auto& c : src.components_) {
                if (c->destroyed()) continue;
                auto clone = c->cloner_(*c);
                clone->gameObject_ = obj.get();
                // Components are entered beside objects, so a fixup can look up either kind by its
                // old address.
                map[c.get()] = clone;
                obj->components_.push_back(std::move(clone));
            }
            for (auto& child : src.children_)
                if (!child->destroyed()) obj->children_.push_back(copy(*child, obj.get()));
            return obj;
        };
    auto root = copy(original, parent);
    --cloningDepth;
    cloneFixups = outerFixups;
    // These must wait for the full map: a component on the first child may refer to the third
    // child, which has no clone until the copying ends.
    for (auto& f : fixups) f(map);

    const bool inScene = parent ? parent->inScene_ : true;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.inScene_ = inScene;
        for (auto& c : o.children_) mark(*c);
    };
    mark(*root);
    GameObject& ref = *root;
    if (parent)
        parent->children_.push_back(root);
    else
        roots_.push_back(root);
    // While a scene is being built activation is left out here; LoadSceneNow activates all roots
    // once the builder returns.
    if (buildDepth_ == 0 && ref.activeInHierarchy()) Activate(ref);
    return ref;
}

// Only queues; the object stays usable until the end of the frame. With a delay it is due by
// time.time: asked for at 10.0 with 2.5 seconds, it goes in the first flush at 12.5 or later.
void World::Destroy(GameObject& obj, double delaySeconds) {
    if (obj.destroyed()) return;
    if (delaySeconds > 0) {
        delayedDestroy_.push_back({Ref<GameObject>(obj), time.time + delaySeconds});
        return;
    }
    // Keeps an object from being queued twice in one frame.
    if (obj.pendingDestroy_) return;
    obj.pendingDestroy_ = true;
    pendingDestroy_.push_back(Ref<GameObject>(obj));
}

// Repeated requests may be queued here; once the first is carried out, DestroyComponentNow has
// nothing left to do for the others.
void World::Destroy(Component& c) {
    if (c.destroyed()) return;
    pendingComponentDestroy_.push_back(Ref<Component>(c));
}

void World::DontDestroyOnLoad(GameObject& obj) {
    // Only a root survives a load, as in the engine's usual behaviour: move it up first.
    GameObject* root = &obj;
    while (root->parent_) root = root->parent_;
    // The hierarchy is not changed: the flag goes on the topmost ancestor, so the whole tree
    // around obj survives. ApplyPendingLoad looks at this flag on roots only.
    root->dontDestroyOnLoad_ = true;
}

// For "Canvas/Panel/Button" the root must be named "Canvas", and "Panel/Button" is looked up below
// it. Roots may share a name, so a failed lookup moves on to the next match.
GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != first || r->destroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Parents come before their children, and without includeInactive an inactive object hides its
// whole subtree. The loops go by index because visit may add objects; those appended to a list
// still being walked are visited too.
void World::ForEachObject(const std::function<void(GameObject&)>& visit,
                          bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed() || (!includeInactive && !o.activeSelf())) return;
        visit(o);
        for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

// Wakes and enables an object, then its children. Awake runs once in a component's life, OnEnable
// each time it begins running. The object and its component list are held by copies, since the
// callbacks may change or drop them.
void World::Activate(GameObject& obj) {
    if (buildDepth_ > 0 || !obj.activeInHierarchy() || obj.destroyed()) return;
    auto keep = obj.shared_from_this();
    auto comps = obj.components_;
    for (auto& c : comps) {
        if (c->destroyed()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Asked again after Awake, which may have disabled the component or its object. In that
        // case awoken_ stays set and OnEnable waits for a later activation.
        if (c->enabled && !c->running_ && obj.activeInHierarchy() && !c->destroyed()) {
            // Set before OnEnable, so a nested Activate does not enable the component a second
            // time.
            c->running_ = true;
            mayStart_ = true;
            c->OnEnable();
        }
    }
    auto kids = obj.children_;
    for (auto& k : kids)
        if (k->activeSelf_ && k->parent_ == &obj) Activate(*k);
}

// Also enters children that were inactive already: their components are not running, so they get
// no second OnDisable.
void World::Deactivate(GameObject& obj) {
    auto keep = obj.shared_from_this();
    auto comps = obj.components_;
    for (auto& c : comps) {
        if (!c->running_) {
            c->StopAllCoroutines();  // started while it was waking, before its OnEnable
            continue;
        }
        c->running_ = false;
        c->OnDisable();
        // After OnDisable, so that coroutines started inside it are stopped too.
        c->StopAllCoroutines();
    }
    auto kids = obj.children_;
    for (auto& k : kids) Deactivate(*k);
}

// Appends parents before children and leaves out inactive subtrees. needStarted picks one of two
// groups: false for components waiting for Start, true for those ready for Update.
void World::Collect(GameObject& obj, std::vector<Component*>& out, bool needStarted) {
    if (!obj.activeSelf_ || obj.destroyed()) return;
    for (auto& c : obj.components_)
        if (c->running_ && c->started_ == needStarted && !c->destroyed()) out.push_back(c.get());
    for (size_t i = 0; i < obj.children_.size(); ++i) Collect(*obj.children_[i], out, needStarted);
}

void World::StartPending() {
    if (!mayStart_) return;
    mayStart_ = false;  // what begins running from here on is started by the next pass
    // A snapshot in the room the last one took; a Start that starts others gets a list of its own.
    std::vector<Component*> list = std::exchange(collected_, {});
    list.clear();
    for (size_t i = 0; i < roots_.size(); ++i) Collect(*roots_[i], list, false);
    for (Component* c : list) {
        // An earlier Start in this pass may have stopped, destroyed or already started this one.
        if (!c->running_ || c->started_ || c->destroyed()) continue;
        c->started_ = true;
        c->Start();
    }
    // Hands the storage back for the next pass. The pointers left in it may go stale, which is why
    // both users clear the list before filling it.
    collected_ = std::move(list);
}

// A component enabled by another's Update is missing from the list and waits; one that was stopped
// by another's Update is skipped.
void World::UpdateComponents() {
    std::vector<Component*> list = std::exchange(collected_, {});
    list.clear();
    for (size_t i = 0; i < roots_.size(); ++i) Collect(*roots_[i], list, true);
    for (Component* c : list)
        if (c->running_ && !c->destroyed()) c->Update();
    collected_ = std::move(list);
}

void World::ResumeRoutines(bool endOfFrame) {
    // A copy, as a routine may schedule further components. Locking each weak pointer keeps its
    // component alive during the call.
    auto list = scheduled_;
    for (auto& weak : list)
        if (auto c = weak.lock(); c && !c->destroyed())
            c->ResumeRoutines(time.time, time.realtimeSinceStartup, time.frameCount, endOfFrame);
}

void World::RunInvokes() {
    auto list = scheduled_;
    for (auto& weak : list)
        if (auto c = weak.lock(); c && !c->destroyed()) c->RunInvokes(time.time);
    // Pruned once a frame, after both kinds of work: a component stays listed as long as it has a
    // routine or an invoke left.
    std::erase_if(scheduled_, [](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        return !c || c->destroyed() || (c->routines_.empty() && c->invokes_.empty());
    });
}

// Takes the object out of the list that owns it, which may drop the last reference; DestroyNow
// therefore holds one of its own.
void World::Detach(GameObject& obj) {
    auto& list = obj.parent_ ? obj.parent_->children_ : (obj.inScene_ ? roots_ : templates_);
    std::erase_if(list, [&](const std::shared_ptr<GameObject>& o) { return o.get() == &obj; });
}

// OnDisable comes before OnDestroy, and OnDestroy is called only if Awake ran. destroyed_ is set
// after the callbacks, so during them the component does not yet count as destroyed.
void World::DestroyComponentNow(Component& c) {
    if (c.destroyed()) return;
    auto keep = c.shared_from_this();
    if (c.running_) {
        c.running_ = false;
        c.OnDisable();
    }
    c.StopAllCoroutines();
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    c.routines_.clear();
    c.invokes_.clear();
    if (c.gameObject_)
        std::erase_if(c.gameObject_->components_, [&](auto& p) { return p.get() == &c; });
}

// Disables the whole tree before the first OnDestroy, then finishes children ahead of their
// parent's components. Only the top object is detached; the rest stay linked below it and are
// released with it.
void World::DestroyNow(GameObject& obj) {
    if (obj.destroyed()) return;
    auto keep = std::static_pointer_cast<GameObject>(obj.shared_from_this());
    if (obj.activeInHierarchy()) Deactivate(obj);
    std::function<void(GameObject&)> finish = [&](GameObject& o) {
        auto kids = o.children_;
        for (auto& k : kids) finish(*k);
        for (auto& c : o.components_) {
            if (c->destroyed()) continue;
            c->StopAllCoroutines();
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            c->routines_.clear();
            c->invokes_.clear();
        }
        o.destroyed_ = true;
    };
    finish(obj);
    Detach(obj);
}

// Delayed objects that are due join the ordinary queue and go in this same flush. Components go
// before objects, so an object queued by a component's OnDestroy is still taken, while a component
// queued by an object's OnDestroy waits for the next flush.
void World::FlushDestroyed() {
    for (auto& [ref, due] : delayedDestroy_)
        if (ref && due <= time.time) Destroy(*ref);
    // Drops entries whose object is gone or was just queued.
    std::erase_if(delayedDestroy_, [&](auto& d) { return !d.first || d.first->pendingDestroy_; });

    for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i)
        if (Component* c = pendingComponentDestroy_[i].get()) DestroyComponentNow(*c);
    pendingComponentDestroy_.clear();
    // OnDestroy may destroy more objects; they go in this same flush.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (GameObject* o = pendingDestroy_[i].get()) DestroyNow(*o);
    pendingDestroy_.clear();
}

void World::ApplyPendingLoad() {
    if (!scenes.pending) return;
    // Copied and cleared before anything is destroyed: a load requested by an OnDestroy or by the
    // new scene is then kept as a fresh request for the next frame.
    const std::string name = *scenes.pending;
    scenes.pending.reset();
    auto roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->dontDestroyOnLoad_) DestroyNow(**it);
    for (auto& t : templates_) {
        // Templates are only flagged, through the whole tree, and get no callbacks.
        std::function<void(GameObject&)> mark = [&](GameObject& o) {
            o.destroyed_ = true;
            for (auto& c : o.components_) c->destroyed_ = true;
            for (auto& k : o.children_) mark(*k);
        };
        mark(*t);
    }
    templates_.clear();
    tweens.CancelAll();
    LoadSceneNow(name);
}

void World::LoadSceneNow(const std::string& name) {
    const auto* builder = scenes.Find(name);
    if (!builder) {
        LogError("Scene \"" + name + "\" is not registered");
        return;
    }
    CurrentWorld scope(*this);
    // While this is above zero Activate returns at once, so the builder can finish the whole scene
    // before the first Awake looks for other objects.
    ++buildDepth_;
    (*builder)(*this);
    --buildDepth_;
    // Set before activation, so Awake already sees the new scene's name.
    scenes.activeScene = name;
    ++scenes.loadCount;
    auto roots = roots_;
    // Roots that survived the load pass through here too; their components that have woken and are
    // running are left as they are.
    for (auto& r : roots) Activate(*r);
}

GameObject& NewObject(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}
GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    return World::Current().Instantiate(original, parent);
}
// The Destroy functions and DontDestroyOnLoad use the object's own world, which need not be the
// current one.
void Destroy(GameObject& obj, double delaySeconds) { obj.world().Destroy(obj, delaySeconds); }
void Destroy(GameObject* obj, double delaySeconds) {
    if (obj) obj->world().Destroy(*obj, delaySeconds);
}
void Destroy(Component& c) { c.gameObject().world().Destroy(c); }
void DontDestroyOnLoad(GameObject& obj) { obj.world().DontDestroyOnLoad(obj); }

void SceneManager::LoadScene(const std::string& name) {
    World& w = World::Current();
    // Checked before queueing, because LoadSceneNow would notice a missing scene only after the
    // old one is gone.
    if (!w.scenes.Has(name)) {
        LogError("Scene \"" + name + "\" is not registered");
        return;
    }
    w.scenes.pending = name;
}

std::string SceneManager::GetActiveSceneName() { return World::Current().scenes.activeScene; }

// These accessors read the current world, so one must exist. Inside a Step that is the world being
// stepped.
float Time::deltaTime() { return static_cast<float>(World::Current().time.deltaTime); }
float Time::unscaledDeltaTime() {
    return static_cast<float>(World::Current().time.unscaledDeltaTime);
}
double Time::time() { return World::Current().time.time; }
double Time::realtimeSinceStartup() { return World::Current().time.realtimeSinceStartup; }
int64_t Time::frameCount() { return World::Current().time.frameCount; }
double Time::timeScale() { return World::Current().time.timeScale; }
void Time::SetTimeScale(double s) { World::Current().time.timeScale = s; }

int Application::targetFrameRate() { return World::Current().time.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { World::Current().time.targetFrameRate = fps; }
// Only raises a flag; the frame in progress still runs to its end.
void Application::Quit() { World::Current().quitRequested = true; }
bool Application::canQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

}  // namespace engine

#ifndef ZARVELLO_VERSION
// Used only when the build does not define a version itself.
#define ZARVELLO_VERSION "1.0.0"
#endif
const char* engine::Application::version() { return ZARVELLO_VERSION; }

// Settled by the build, not by the device: a browser build answers true on a desktop computer as
// well.
bool engine::Application::isMobilePlatform() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}
