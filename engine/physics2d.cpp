#include "engine/physics2d.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

bool BoxCollider2D::Contains(Vec2 p) const {
    const Transform& t = transform();
    const Vec2 c = t.TransformPoint(Vec3(offset.x, offset.y)).xy();
    const Vec3 s = t.lossyScale();
    const float hw = std::fabs(size.x * s.x) / 2, hh = std::fabs(size.y * s.y) / 2;
    return std::fabs(p.x - c.x) <= hw && std::fabs(p.y - c.y) <= hh;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 p) {
    BoxCollider2D* top = nullptr;
    World::Current().ForEachObject([&](GameObject& o) {
        for (auto* c : o.GetComponents<BoxCollider2D>())
            if (c->enabled && c->Contains(p)) top = c;
    });
    return top;
}

}  // namespace engine
