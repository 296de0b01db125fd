#include "engine/transform.h"

#include <cmath>
#include <numbers>

#include "engine/game_object.h"

namespace engine {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Where a transform's space lies in the world: its origin, scale and turn. Worked out in one walk
// from the root down, each level as its parent's TransformPoint, lossyScale and rotation would
// make it, to the same bits: asking each of them alone went up the chain again at every level.
struct WorldFrame {
    Vec3 position;
    Vec3 scale;
    float rotation;  // degrees
};

WorldFrame FrameOf(const Transform& t) {
    const Transform* p = t.parent();
    if (!p) return {t.localPosition, t.localScale, t.localRotation};
    const WorldFrame f = FrameOf(*p);
    return {f.position + Rotate(engine::Scale(f.scale, t.localPosition), f.rotation),
            engine::Scale(f.scale, t.localScale), f.rotation + t.localRotation};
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
    const WorldFrame f = FrameOf(*this);
    return f.position + Rotate(engine::Scale(f.scale, local), f.rotation);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const WorldFrame f = FrameOf(*this);
    Vec3 d = Rotate(world - f.position, -f.rotation);
    Vec3 s = f.scale;
    auto safe = [](float v, float k) { return k == 0 ? 0.0f : v / k; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

Vec3 Transform::position() const { return FrameOf(*this).position; }

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

}  // namespace engine
