#pragma once
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"

// Coins spent: the coin flies up off the top of the screen and fades, with a sound, when its
// object is first shown.
class CoinsOut : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::CanvasGroup> trans;  // fades it

    void Start() override;
};
