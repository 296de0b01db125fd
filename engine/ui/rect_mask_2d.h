#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class GameObject;

// Clips the drawing and the touches of its object's descendants to the object's own rectangle
// (its transform's size): a list that scrolls under a header is neither seen nor pressed there.
// A descendant with a rectangle of its own that lies wholly outside is not drawn, nor are its
// children: what a masked list holds keeps to its rows' rectangles.
class RectMask2D : public Component {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    // The rectangle in world units.
    bool Contains(Vec2 worldPoint) const;

    // False when some enabled mask above `obj` (its own object excluded) leaves `worldPoint` out.
    static bool Reaches(const GameObject& obj, Vec2 worldPoint);
};

}  // namespace engine
