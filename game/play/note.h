#pragma once
#include "engine/component.h"
#include "engine/ref.h"

class InputControl;

// A tap note's fall. It is placed from the song clock in every frame, never moved by frame time,
// so it stays in step with the music, stands still while the audio is paused and needs no
// correction after a hitch.
class Note : public engine::Component {
  public:
    double timeInstantiated = 0;  // song time of its first frame

    void Start() override;
    void Update() override;

    // Lane-local y at fall fraction t (0 at the spawn point, 1 at the despawn point).
    static float FallY(float t);
    // The fall fraction at the current song time for an object that started at `since`.
    static float FallFraction(double since);

  private:
    void Fall();
    engine::Ref<InputControl> input_;
};
