#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// The countdown to the next free gem, in whole days, from the profile's Reward_Gem_Datetime.
class GemsTimer : public engine::Component {
  public:
    float timeRemaining = 0;  // seconds
    bool timerIsRunning = false;
    engine::Ref<engine::Text> timeText;

    void Start() override;
    void Update() override;
    void DisplayTime(float seconds);
};
