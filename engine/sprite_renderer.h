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
    Vec2 size{1, 1};  // local units, scaled by the transform; drawn at its absolute value
    // The point of the picture that sits on the object's position, as fractions of its size from
    // the bottom left: (0.5, 0) makes a bar grow upwards from its object as its height grows.
    Vec2 pivot{0.5f, 0.5f};
    int sortingOrder = 0;
};

}  // namespace engine
