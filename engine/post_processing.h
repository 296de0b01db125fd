#pragma once
#include "engine/component.h"

namespace engine {

// The glow laid over the whole frame: what is brighter than `threshold` (0..1, of the brightest
// channel) bleeds out into a soft halo, as strong as `intensity` (0 shows none; 10 adds the
// halo once, 20 twice).
struct BloomSettings {
    bool enabled = false;
    float intensity = 0;
    float threshold = 0.75f;
};

// The post-processing of the frame, set by an object of the scene: while the object is active and
// the volume enabled, its effects apply to everything drawn before it (the stage, in drawing
// order), and what is drawn after it (popups in front) stays untouched. Only the first such
// volume of a frame counts.
class PostProcessVolume : public Component {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    BloomSettings bloom;
    bool IsBloomShown() const { return bloom.enabled && bloom.intensity > 0; }
};

}  // namespace engine
