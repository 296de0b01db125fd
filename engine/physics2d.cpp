#include "engine/physics2d.h"

#include <algorithm>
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

void BoxCollider2D::Awake() { gameObject().world().physics.Add(*this); }

void BoxCollider2D::OnDestroy() { gameObject().world().physics.Remove(*this); }

namespace {

// Whether the query may find a collider on `o`: the object and all above it are active and not
// destroyed, as a walk of the scene from its roots would meet it.
bool Reachable(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (g->destroyed() || !g->activeSelf()) return false;
    return true;
}

// The sibling positions from the root down to `o`.
std::vector<int> HierarchyPath(const GameObject& o) {
    std::vector<int> path;
    for (const GameObject* g = &o; g; g = g->parent()) path.push_back(g->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether `a` comes after `b` in hierarchy order (a parent before its children, an object's
// components in the order they were added).
bool ComesAfter(const BoxCollider2D& a, const BoxCollider2D& b) {
    const GameObject &ga = a.gameObject(), &gb = b.gameObject();
    if (&ga == &gb) {
        for (const auto& c : ga.components()) {
            if (c.get() == &a) return false;
            if (c.get() == &b) return true;
        }
        return false;
    }
    // A descendant's path is longer than, and starts with, its ancestor's: it compares after.
    return HierarchyPath(ga) > HierarchyPath(gb);
}

}  // namespace

void PhysicsScene::Add(BoxCollider2D& collider) {
    for (const auto& c : colliders_)
        if (c.get() == &collider) return;
    colliders_.emplace_back(collider);
}

void PhysicsScene::Remove(const BoxCollider2D& collider) {
    std::erase_if(colliders_, [&](const Ref<BoxCollider2D>& c) {
        const BoxCollider2D* p = c.get();
        return !p || p == &collider;
    });
}

BoxCollider2D* PhysicsScene::OverlapPoint(Vec2 p) {
    BoxCollider2D* top = nullptr;
    bool stale = false;
    for (const auto& ref : colliders_) {
        BoxCollider2D* c = ref.get();
        if (!c) {
            stale = true;
            continue;
        }
        if (!c->enabled || !Reachable(c->gameObject()) || !c->Contains(p)) continue;
        if (!top || ComesAfter(*c, *top)) top = c;
    }
    if (stale) std::erase_if(colliders_, [](const Ref<BoxCollider2D>& c) { return !c; });
    return top;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 p) { return World::Current().physics.OverlapPoint(p); }

}  // namespace engine
