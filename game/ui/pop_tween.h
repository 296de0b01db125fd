#pragma once
#include "engine/component.h"
#include "engine/tween/easing.h"

// A popup that shows itself for a while: every time its object is enabled it grows from nothing,
// stays `duration` seconds, shrinks away and deactivates its object.
class PopTween : public engine::Component {
  public:
    float inDuration = 0;
    float duration = 0;
    float outDuration = 0;
    engine::Ease easeInType = engine::Ease::Linear;
    engine::Ease easeOutType = engine::Ease::Linear;

    void OnEnable() override;
};
