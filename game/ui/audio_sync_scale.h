#pragma once
#include "engine/math.h"
#include "engine/routine.h"
#include "game/ui/audio_syncer.h"

// A decoration that jumps to `beatScale` on every beat, in timeToBeat seconds, and eases back to
// `restScale` between beats.
class AudioSyncScale : public AudioSyncer {
  public:
    engine::Vec3 beatScale;
    engine::Vec3 restScale;

    void OnBeat() override;
    void OnUpdate() override;

  private:
    engine::Routine MoveToScale(engine::Vec3 target);
};
