#pragma once
#include "engine/component.h"

// A punch when its object starts: it swells to twice its size and springs back over `tweenTime`.
// With `destroy` it then waits a second, punches away to nothing and deactivates its object.
class TweenPunch : public engine::Component {
  public:
    float tweenTime = 0;
    bool destroy = false;

    void Start() override;
};
