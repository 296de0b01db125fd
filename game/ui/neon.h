#pragma once
#include "engine/component.h"
#include "engine/post_processing.h"
#include "engine/ref.h"
#include "engine/routine.h"

// The neon glow of a scene: when the scene starts, the bloom of the post-processing volume on the
// same object follows the player's neon option (a change in the options shows the next time such
// a scene starts). Once something (a held note) has driven the glow to 15 or more, it fades back
// below 8, a unit a second after a 0.3 s pause. One fade runs at a time, so the fade's speed does
// not depend on the frame rate.
class Neon : public engine::Component {
  public:
    bool _neon = false;
    engine::BloomSettings* bloomLayer = nullptr;
    engine::Ref<engine::PostProcessVolume> volume;

    void Start() override;
    void Update() override;
    void OnDisable() override { fading_ = false; }  // its fade stops with it

    // The intensity from which the glow fades, and the one it fades to.
    static constexpr float kFadeFrom = 15;
    static constexpr float kFadeTo = 8;

  private:
    engine::Routine FadeDown();
    bool fading_ = false;
};
