#pragma once
#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// The coins popup: the coins held and coins for an advertisement. A player with the gold status
// has no use for it: it removes itself.
class CoinsManager : public engine::Component {
  public:
    static inline engine::Ref<CoinsManager> instance;  // declared for other parts; never assigned

    int32_t pack1 = 0;  // coins of the advertisement offer
    engine::Ref<engine::Text> coinsCounter, coinsCounterFace, coinsMain, coinsMainFace;
    std::function<void()>
        rewardedAds;  // plays the offer's advertisement (the scene's RewardedCoins)

    void Awake() override;
    // The first child of the second child is the offer; the first child of its first child is
    // its label.
    void Start() override;
    // Shown again, it shows the coins of now (a song paid for since).
    void OnEnable() override;
    void onPack1();  // the earned reward of a coins advertisement
    // Refreshes the four coin labels and saves the profile.
    void UpdateCoins();
};
