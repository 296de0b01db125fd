#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/services/rewarded_ad_player.h"

// The song menu's rewarded advertisement, for a song locked behind one: watched to the end, it
// plays the chosen song (or opens the lives popup when no life is left).
class RewardedExample : public RewardedAdPlayer {
  public:
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> healthPopup;
    // The information popup and its texts are the base's infoPopup, infoTitle (title) and
    // infoDesc (desc).

    void UserRewarded() override;

  protected:
    std::string initializedLine() const override { return "Initialized!"; }
    bool logsShowFailure() const override { return true; }
};
