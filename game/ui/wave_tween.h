#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

// One item of a staggered wave: it springs up from nothing to a size set by its place in the
// wave, one step larger for every ten places.
class WaveTween : public engine::Component {
  public:
    int32_t i = 0;

    void Awake() override;
    // The size the item settles at: i / 10 + 0.5 (whole tens) on x and y.
    engine::Vec3 TargetScale() const;
};
