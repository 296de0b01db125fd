#pragma once
#include "engine/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1 of the picture shown
    int fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0
                           // bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
};

}  // namespace engine
