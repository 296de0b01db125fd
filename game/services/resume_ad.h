#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/services/rewarded_ad_player.h"

// The rewarded advertisement of the lose popup's resume button. Its reward resumes the lost song
// where it stopped, with a fresh miss budget, and costs no life; an advertisement closed early
// grants nothing and leaves the popup up.
class ResumeAd : public RewardedAdPlayer {
  public:
    engine::Ref<engine::GameObject> loseGamePopup;

    // The earned reward: the song runs again, the misses counted so far are forgiven, the popup
    // goes, and the interstitial counter starts over.
    void UserRewarded() override;

  protected:
    bool logsShowFailure() const override { return true; }
};
