#pragma once
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics2d.h"

namespace play {

// Whether a touch lands on a touch area: the collider the physics finds at the touch's world
// point (through the main camera, depth 0) is this one. The physics gives one collider per point,
// so a touch lands on at most one falling object.
inline bool TouchLands(const engine::Touch& touch, const engine::BoxCollider2D* area) {
    if (!area) return false;
    const engine::Vec3 world =
        engine::Camera::ScreenToWorldPoint(engine::Vec3(touch.position.x, touch.position.y, 0));
    return engine::Physics2D::OverlapPoint(world.xy()) == area;
}

}  // namespace play
