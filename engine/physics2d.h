#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class BoxCollider2D : public Component {
  public:
    Vec2 size{1, 1};  // local units, scaled by the transform
    Vec2 offset;
    bool Contains(Vec2 worldPoint) const;

    void Awake() override;      // joins its world's point query
    void OnDestroy() override;  // and leaves it
};

// The colliders of one world, listed as they wake, so a point query looks at colliders and not at
// every object of the scene.
class PhysicsScene {
  public:
    void Add(BoxCollider2D& collider);
    void Remove(const BoxCollider2D& collider);
    // The top-most enabled collider on an active object under the point: the last one in
    // hierarchy order, which is also the one drawn last.
    BoxCollider2D* OverlapPoint(Vec2 worldPoint);

  private:
    std::vector<Ref<BoxCollider2D>> colliders_;
};

struct Physics2D {
    // The current world's PhysicsScene::OverlapPoint.
    static BoxCollider2D* OverlapPoint(Vec2 worldPoint);
};

}  // namespace engine
