#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/tween/tween.h"

namespace engine {

class EventSystem;

// One running game: the object tree, its clock, input, tweens, scenes and audio. The world made
// last is the current one, which the static views (Time, Input, Tween, SceneManager...) read; a
// test makes a fresh world and the game's singletons go with it.
class World {
  public:
    explicit World(std::unique_ptr<AudioEngine> audio = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // One frame of `dt` seconds.
    void Step(double dt);

    // What happens to the application between frames, told to every running component: the
    // window's focus (lost when it is minimised too), going to the background and back. A lost
    // audio output is told first, so a song can stop where the player was, then reopened.
    void ApplicationFocus(bool hasFocus);
    void ApplicationPause(bool paused);
    void AudioOutputLost();

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template lives outside the scene: it never wakes or updates, and Instantiate copies it.
    GameObject& CreateTemplate(std::string name);
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    void Destroy(GameObject& obj, double delaySeconds = 0);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& obj);

    // Root objects of the scene in hierarchy order.
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    // "Canvas/EndGamePopup/ReplayButton", from a root; inactive objects are found too.
    GameObject* Find(std::string_view path) const;
    // Visits every object of the scene in hierarchy order (the drawing order).
    void ForEachObject(const std::function<void(GameObject&)>& visit,
                       bool includeInactive = false) const;

    TimeState time;
    InputState input;
    ScreenState screen;
    TweenEngine tweens;
    SceneRegistry scenes;
    PhysicsScene physics;
    AudioEngine& audio() { return *audio_; }
    EventSystem& events() { return *events_; }

    // Called in each frame before its input is read, with the clock and the audio already moved
    // on to the frame's moment: touches queued here (a replay's) are read in this very frame, by
    // the interface and the game alike.
    std::vector<std::function<void()>> beforeInput;
    // Called in each frame after input and before the components' updates (the autoplay bot), and
    // at the end of the frame (screenshots, drawing).
    std::vector<std::function<void()>> beforeUpdate;
    std::vector<std::function<void()>> endOfFrame;

    bool quitRequested = false;

    // While a scene builder runs, objects do not wake; they all wake together when it is done.
    void LoadSceneNow(const std::string& name);

  private:
    friend class GameObject;
    friend class Component;

    void Activate(GameObject& obj);
    void Deactivate(GameObject& obj);
    void StartPending();
    void UpdateComponents();
    void ResumeRoutines(bool endOfFrame);
    void RunInvokes();
    void FlushDestroyed();
    void ApplyPendingLoad();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void Detach(GameObject& obj);
    void Tell(const std::function<void(Component&)>& call);
    // Plain pointers: nothing is freed before the frame's end (FlushDestroyed), and counting
    // references to every component twice a frame cost more than updating most of them.
    void Collect(GameObject& obj, std::vector<Component*>& out, bool needStarted);
    std::vector<Component*> collected_;  // the room the last snapshot took, kept for the next

    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<EventSystem> events_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::shared_ptr<GameObject>> templates_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<std::pair<Ref<GameObject>, double>> delayedDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<std::weak_ptr<Component>> scheduled_;  // components with routines or delayed calls
    int buildDepth_ = 0;
    // A component began running since the last start pass and may await its Start: without one,
    // the pass (twice a frame) need not walk every object.
    bool mayStart_ = true;
    World* previous_;
};

// The game's shorthand for the current world's calls.
GameObject& NewObject(std::string name, GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
void Destroy(GameObject& obj, double delaySeconds = 0);
void Destroy(GameObject* obj, double delaySeconds = 0);
void Destroy(Component& c);
void DontDestroyOnLoad(GameObject& obj);

}  // namespace engine
