/*
 * Derives a graphic's world rectangle from its transform and tests points against it; rotation is
 * not taken into account.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/game_object.h"

namespace engine {

Vec2 Graphic::WorldCenter() const { return transform().position().xy(); }

Vec2 Graphic::WorldSize() const {
    // Absolute values keep a mirrored object's size positive: 200 at scale -0.5 gives 100.
    const Vec3 s = transform().lossyScale();
    return {std::fabs(transform().size.x * s.x), std::fabs(transform().size.y * s.y)};
}

bool Graphic::Contains(Vec2 p) const {
    const Vec2 c = WorldCenter(), s = WorldSize();
    return std::fabs(p.x - c.x) <= s.x / 2 && std::fabs(p.y - c.y) <= s.y / 2;
}

}  // namespace engine
