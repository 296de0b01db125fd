#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/economy/coins_manager.h"
#include "game/economy/health_popup.h"
#include "game/progression/quests.h"
#include "game/progression/rewards_check.h"
#include "platform/ads/advertisement.h"

class RightToLeftText;

// The scene's central rewarded advertisement. A request names what the reward is for by its type,
// and the earned reward acts on the type of the last request:
//   0  a song behind an advertisement: played, or the lives popup when no life is left
//   1  the song's pause flag cleared
//   3  a life from the lives popup          4  the secret word's reward of the quests panel
//   5  a quest reward of the reward panel   6  coins from the coins popup
//   10 the gem-won panel and the gems popup closed
//   any other type plays the advertisement and rewards nothing.
// Player.adsReady says an advertisement is loaded now: it turns true when one loads and false
// when a load finds none or the loaded one is shown (it turns true again once the show's reload
// brings another), so the quests, the quest offers and the gem-won panel that go without an
// advertisement when none is ready never wait on one that will not come.
class RewardedAds : public engine::Component {
  public:
    platform::ads::AdvertisementPtr ad;
    std::string adUnitId = "Rewarded_Android";
    std::string gameId;  // the game at the advertisement service; from the settings
    // Shared by every instance and kept across scenes: a late reward acts on it.
    static inline int32_t requestedAdType = 0;

    engine::Ref<Quests> quests;              // type 4
    engine::Ref<RewardsCheck> rewardsCheck;  // type 5
    engine::Ref<CoinsManager> coinsManager;  // type 6
    engine::Ref<HealthPopup> healthManager;  // type 3
    engine::Ref<engine::GameObject> loadingPanel, gemsWinPanel, infoPanel, healthPopup, form,
        gemPopup;
    engine::Ref<RightToLeftText> infoTitle, infoDesc;

    // The advertisement is made ready once, when the scene starts.
    void Start() override;
    void OnDestroy() override;

    void InitServices();
    void SetupAd();
    void ShowAd();
    void AdRequest(int type);
    void AdServed();
    void Dispose();

  private:
    void LoadAd();
    // Nothing to show: the player is told so, and the callers grant without one from now on.
    void NotReady();
    void InitializationFailed(const std::string& message);
    void AdFailedShow(const std::string& message);
    void AdLoaded();
    void AdFailedLoad(const std::string& message);
    void AdClosed();
    void AdClicked();
    void UserRewarded(const std::string& type, int amount);
    void ImpressionEvent(const std::string& adUnitId, const std::string* impressionData);

    int impressionListener_ = 0;
};
