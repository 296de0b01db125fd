#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};  // local units, scaled by the transform
    Vec2 offset;
    bool Contains(Vec2 worldPoint) const;
};

struct Physics2D {
    // The top-most enabled collider on an active object under the point: the last one in
    // hierarchy order, which is also the one drawn last.
    static BoxCollider2D* OverlapPoint(Vec2 worldPoint);
};

}  // namespace engine
