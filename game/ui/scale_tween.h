#pragma once
#include "engine/component.h"
#include "engine/tween/easing.h"

// A popup that grows in every time its object is enabled. With `autoReverse` it shrinks away by
// itself after `duration` seconds; without, it stays until Close() (bound to its close button).
class ScaleTween : public engine::Component {
  public:
    float inDuration = 0;
    float duration = 0;
    float outDuration = 0;
    bool autoReverse = false;
    engine::Ease easeInType = engine::Ease::Linear;
    engine::Ease easeOutType = engine::Ease::Linear;

    void OnEnable() override;
    // Shrinks the popup away after `duration` seconds and deactivates its object.
    void Close();
    void DeclareMethods(engine::MethodTable& methods) override;
};
