#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// Lives come back over time: one for every nextHealthDelay minutes since the last life was spent,
// up to five. While the menu scene is shown, the manager credits them every few seconds, keeps the
// lives labels and the status line up to date, and restarts the countdown for the next life.
// A player with the gold status plays without lives: the manager then stays off for the visit.
class HealthManager : public engine::Component {
  public:
    static constexpr int32_t kMaxLives = 5;  // regeneration never goes above it

    double nextHealthDelay = 20;    // minutes that earn one life
    float checkForHealthDelay = 5;  // seconds between two regeneration checks
    engine::Ref<engine::Text> healthCounter, healthCounterFace;  // lives labels
    engine::Ref<engine::Text> fullHealthText;                    // status line above the countdown
    engine::Ref<engine::Text> otherHealthCounter,
        otherHealthCounterFace;                           // a second pair elsewhere
    engine::Ref<engine::GameObject> remainingTextObject;  // the countdown block (holds the Timer)

    void Awake() override;
    void Start() override;

    // One life for every full nextHealthDelay minutes since the profile's healthDueDatetime, never
    // above kMaxLives; the reference moment moves on by the credited lives' minutes, so the
    // countdown always announces the next life. A moment in the future or one that cannot be read
    // credits nothing and restarts the wait from now (logged). Returns the lives credited.
    int32_t CreditRegeneratedLives();

  private:
    engine::Routine CheckHealth();
    void ShowFull();
    void ShowLives(bool both);
    void RestartCountdown();
};
