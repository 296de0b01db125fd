#pragma once
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/ref.h"

// A coin in a lane. It falls like a tap note, placed from the song clock, but it does not wait
// for the song to run: a tap that begins on it collects it even while the song is paused. A
// collected coin is reported to the score keeper, plays its sound and flies out of the lane to the
// top of the screen while it shrinks. A coin that nobody takes falls out of the lane unreported.
class Coin : public engine::Component {
  public:
    double timeInstantiated = 0;  // song time of its first frame
    bool hit = false;             // collected
    engine::Ref<engine::BoxCollider2D> collid;
    engine::Touch theTouch;                  // the touch read this frame
    engine::Ref<engine::AudioSource> sound;  // the collect sound, set in the template

    void Start() override;
    void Update() override;

    void Hit();
    void DestroyMe();

  private:
    bool Fall();  // false once the coin has left the lane
};
