#pragma once
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

// A short burst over a reward: its object pops up from nothing, glows and fades away, with a
// chime. Its children are the sparks; Play restarts it from the beginning.
class RewardSparkle : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> sound;
    float seconds = 0.8f;  // the whole burst

    void Play();
    bool playing() const { return playing_; }

  private:
    engine::Routine Burst();
    bool playing_ = false;
};
