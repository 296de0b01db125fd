#pragma once
#include "engine/math.h"

namespace engine {

class GameObject;

// Local placement of an object relative to its parent. World values go through the parent chain.
// Positions of objects under the canvas are in canvas units (1080 x 1920 for the whole canvas).
class Transform {
  public:
    Vec3 localPosition;
    Vec3 localScale = Vec3::one();
    float localRotation = 0;  // degrees about the screen's axis, counter-clockwise
    Vec2 size;                // the rectangle of a UI element or collider, in local units

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;

    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;  // world rotation, degrees

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace engine
