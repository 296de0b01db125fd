/*
 * Tests points against a mask's world rectangle, edges included, and against the masks above an
 * object.
 */
#include "engine/ui/rect_mask_2d.h"

#include <cmath>

#include "engine/game_object.h"

namespace engine {

bool RectMask2D::Contains(Vec2 p) const {
    const Vec3 c = transform().position(), s = transform().lossyScale();
    const Vec2 half{std::fabs(transform().size.x * s.x) / 2,
                    std::fabs(transform().size.y * s.y) / 2};
    return std::fabs(p.x - c.x) <= half.x && std::fabs(p.y - c.y) <= half.y;
}

// Nested masks add up: a point must lie inside each enabled one, so the reachable area is their
// intersection.
bool RectMask2D::Reaches(const GameObject& obj, Vec2 p) {
    for (const GameObject* o = obj.parent(); o; o = o->parent())
        for (auto* mask : o->GetComponents<RectMask2D>())
            if (mask->enabled && !mask->Contains(p)) return false;
    return true;
}

}  // namespace engine
