#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

// The rewarded advertisement of the lose popup's resume button. Its reward resumes the lost song
// where it stopped, with a fresh miss budget, and costs no life.
//
// Until the game carries an advertisement service, ShowRewarded grants the reward at once,
// through the same UserRewarded that the advertisement's reward event will call.
class ResumeAd : public engine::Component {
  public:
    engine::Ref<engine::GameObject> loseGamePopup;
    engine::Ref<engine::GameObject> infoPopup;  // tells the player when no advertisement can be shown

    void ShowRewarded();
    // The earned reward: the song runs again, the misses counted so far are forgiven, the popup
    // goes, and the interstitial counter starts over.
    void UserRewarded();
};
