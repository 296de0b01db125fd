#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

class LongInputControl;

// A hold note's fall. Like a tap note it is placed from the song clock, but once it reaches the
// band around the despawn point it glides on, by frame time, to twice that depth, and it keeps
// gliding while the song is paused. It is destroyed four noteTime after it started.
class LongNote : public engine::Component {
  public:
    double timeInstantiated = 0;  // song time of its first frame
    float offset = 50;            // half the height of the band where the glide starts
    bool keepMoving = false;      // the final glide has started

    void Start() override;
    void Update() override;

    engine::Routine LerpPosition(float targetPosition, float duration);

  private:
    void Fall();
    void ShowParts();
    engine::Ref<LongInputControl> input_;
};
