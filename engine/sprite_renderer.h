#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace engine {

// A sprite in the world (notes, lane glows). Its `enabled` flag only hides it.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    Vec2 size{1, 1};  // local units, scaled by the transform
    int sortingOrder = 0;
};

}  // namespace engine
