#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/canvas.h"

// The red overlay that pulses while the player misses too many notes. The score keeper shows and
// hides it; the song controller hides it on every paused frame, and no pulse starts while the song
// is paused. Each showing after a hide starts at 1.2 s per pulse and quickens by 0.01 s a pulse
// down to 1 s, so the longer the player keeps missing, the faster it throbs.
class WarningMeter : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> background;  // the overlay whose transparency pulses
    bool off = false;                             // a pulse may start
    float time = 1;  // seconds of one pulse; a meter never hidden yet pulses once a second

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Routine Pulse();
};
