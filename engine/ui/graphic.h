#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// Something of the interface that is drawn in its transform's rectangle and can catch touches.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    // The rectangle in world units: centre and full size.
    Vec2 WorldCenter() const;
    Vec2 WorldSize() const;
    bool Contains(Vec2 worldPoint) const;
};

}  // namespace engine
