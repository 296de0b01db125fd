#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace engine {

// A sprite in the world (notes, lane glows). Its `enabled` flag only hides it.
class SpriteRenderer : public Component {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    SpritePtr sprite;
    Color color = Color::White();
    Vec2 size{1, 1};  // in the picture's own units (`unit`); drawn at its absolute value
    // Local units, before the transform's scale, per unit of `size`: a picture that counts its
    // height in units of its own (a hold bar in tenths of a second) is drawn that much taller.
    Vec2 unit{1, 1};
    // The point of the picture that sits on the object's position, as fractions of its size from
    // the bottom left: (0.5, 0) makes a bar grow upwards from its object as its height grows.
    Vec2 pivot{0.5f, 0.5f};
    int sortingOrder = 0;

    Vec2 LocalSize() const { return {size.x * unit.x, size.y * unit.y}; }
};

}  // namespace engine
