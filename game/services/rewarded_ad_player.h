#pragma once
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/ui/right_to_left_text.h"
#include "platform/ads/advertisement.h"

// What the purpose-bound rewarded advertisements share: each has its own advertisement, made and
// loaded when it starts (once the services are up) and disposed with it. ShowRewarded plays the
// advertisement when one is loaded; the earned reward calls UserRewarded, which each player
// defines. When none is loaded, a player with an information popup says so instead of leaving
// the button dead.
class RewardedAdPlayer : public engine::Component {
  public:
    std::string androidAdUnitId;
    std::string iosAdUnitId;  // for the other mobile platform; not used by this build
    platform::ads::AdvertisementPtr m_RewardedAd;
    engine::Ref<engine::GameObject> infoPopup;         // may be empty
    engine::Ref<RightToLeftText> infoTitle, infoDesc;  // the popup's texts, when it has its own

    void Start() override;
    void OnDestroy() override;
    void ShowRewarded();

    // The earned reward.
    virtual void UserRewarded() = 0;

  protected:
    // Said once the services are up ("Initialized!" for the song menu's player); empty: nothing.
    virtual std::string initializedLine() const { return {}; }
    // True: a failed show is logged as "Rewarded failed to show: " and the message.
    virtual bool logsShowFailure() const { return false; }

  private:
    void CreateAndLoad();
    void Rewarded(const std::string& type, int amount);
    void ShowFailed(const std::string& message);
    void TellNotAvailable();
};
