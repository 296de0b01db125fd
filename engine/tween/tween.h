#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/tween/easing.h"

namespace engine {

class GameObject;
class CanvasGroup;

// One running tween. The builder calls chain: Tween::MoveLocal(obj, to,
// 0.3f).SetEase(...).SetDelay(0.3f)
class TweenDescr {
  public:
    TweenDescr& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    TweenDescr& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    TweenDescr& SetOnComplete(std::function<void()> f) {
        onComplete = std::move(f);
        return *this;
    }
    TweenDescr& SetOnUpdate(std::function<void(float)> f) {
        onUpdateFloat = std::move(f);
        return *this;
    }
    TweenDescr& SetOnUpdateVec3(std::function<void(Vec3)> f) {
        onUpdateVec3 = std::move(f);
        return *this;
    }
    int id() const { return id_; }

    enum class Kind {
        MoveLocal,
        MoveWorld,
        MoveX,
        MoveY,
        MoveLocalX,
        MoveLocalY,
        Scale,
        AlphaCanvas,
        Value,
        ValueVec3
    };
    Kind kind = Kind::Value;
    Ref<GameObject> target;
    Ref<CanvasGroup> group;
    Vec3 from, to;
    float fromF = 0, toF = 0;
    float duration = 0, delay = 0, passed = 0;
    Ease ease = kDefaultEase;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdateFloat;
    std::function<void(Vec3)> onUpdateVec3;

  private:
    friend class TweenEngine;
    int id_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

// Runs the tweens of one world, once per frame after the routines, on the scaled clock.
// A tween whose object is destroyed ends silently; the start value is read when the delay is over.
class TweenEngine {
  public:
    TweenDescr& Add(std::unique_ptr<TweenDescr> t);
    void Advance(float dt);
    void Cancel(const GameObject* target);
    void Cancel(int id);
    void CancelAll() { tweens_.clear(); }
    bool IsTweening(const GameObject* target) const;
    int count() const { return static_cast<int>(tweens_.size()); }

  private:
    void Begin(TweenDescr& t);
    void Apply(TweenDescr& t, float ratio);
    std::vector<std::unique_ptr<TweenDescr>> tweens_;
    std::vector<std::unique_ptr<TweenDescr>>
        added_;  // started during Advance: run from the next frame
    bool advancing_ = false;
    int nextId_ = 1;
};

// The tweening library's calls, on the current world.
struct Tween {
    static TweenDescr& MoveLocal(GameObject& obj, Vec3 to, float seconds);
    static TweenDescr& Move(GameObject& obj, Vec3 to, float seconds);    // world space
    static TweenDescr& MoveX(GameObject& obj, float to, float seconds);  // world x
    static TweenDescr& MoveY(GameObject& obj, float to, float seconds);  // world y
    static TweenDescr& MoveLocalX(GameObject& obj, float to, float seconds);
    static TweenDescr& MoveLocalY(GameObject& obj, float to, float seconds);
    static TweenDescr& Scale(GameObject& obj, Vec3 to, float seconds);
    static TweenDescr& AlphaCanvas(CanvasGroup& group, float to, float seconds);
    static TweenDescr& Value(GameObject& obj, float from, float to, float seconds);
    static TweenDescr& Value(GameObject& obj, Vec3 from, Vec3 to, float seconds);
    // Ends every tween of the object where it stands, without completion callbacks.
    static void Cancel(GameObject& obj);
    static void Cancel(int id);
    static bool IsTweening(GameObject& obj);
};

}  // namespace engine
