/*
 * Works out world placement on demand by climbing the owner's parents, caching nothing, so a moved
 * ancestor shows at the next read. position and TransformPoint call each other one level higher
 * each time, until a root, whose local values are its world values.
 */
#include "engine/transform.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"

namespace engine {

namespace {
// Turns x and y only: (1, 0) by 90 degrees gives (0, 1).
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

int Transform::childCount() const { return owner_->childCount(); }
Transform& Transform::GetChild(int index) const { return owner_->GetChild(index)->transform; }

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? engine::Scale(p->lossyScale(), localScale) : localScale;
}

float Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() + localRotation : localRotation;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse order, so
    // change both together.
    return position() + Rotate(engine::Scale(lossyScale(), local), rotation());
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 d = Rotate(world - position(), -rotation());
    Vec3 s = lossyScale();
    // An axis scaled to zero cannot be inverted and yields 0 instead of dividing by zero.
    auto safe = [](float v, float k) { return k == 0 ? 0.0f : v / k; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

}  // namespace engine
