#pragma once
#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "game/ui/audio_syncer.h"

// A decoration whose image flashes a colour drawn from `beatColors` on every beat (white when
// there are none) and eases back to `restColor` between beats.
class AudioSyncColor : public AudioSyncer {
  public:
    std::vector<engine::Color> beatColors;
    engine::Color restColor;
    int32_t m_randomIndx = 0;
    engine::Ref<engine::Image> m_img;

    void Start() override;
    void OnBeat() override;
    void OnUpdate() override;

  private:
    engine::Routine MoveToColor(engine::Color target);
};
