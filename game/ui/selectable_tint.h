#pragma once
#include "engine/component.h"
#include "engine/math.h"

// Shows whether the widget on its object can be pressed: its graphics fade to `disabledAlpha`
// while it is locked (the tutorial's next button on an unanswered question). It fades through
// the canvas group of its object.
class SelectableTint : public engine::Component {
  public:
    float disabledAlpha = 0.35f;

    void Update() override;
};
