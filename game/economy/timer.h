#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// The countdown to the next life, "mm:ss", counted from the moment the last life was spent. It
// stops at zero; the lives manager starts it again for each next life it credits.
class Timer : public engine::Component {
  public:
    static constexpr float kLifeSeconds = 1200;  // one life's wait

    float timeRemaining = 0;  // seconds
    bool timerIsRunning = false;
    engine::Ref<engine::Text> timeText;

    void Start() override { StartCountdown(); }
    void Update() override;
    // From the profile's healthDueDatetime; an unreadable moment shows zero.
    void StartCountdown();
    void DisplayTime(float seconds);
};
