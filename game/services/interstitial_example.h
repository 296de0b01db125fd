#pragma once
#include <string>

#include "engine/component.h"
#include "platform/ads/advertisement.h"

// The advertisement between songs, on the buttons that leave a song (back to the menu, play
// again): every second departure shows it, and the scene changes when it closes.
class InterstitialExample : public engine::Component {
  public:
    std::string androidAdUnitId;
    std::string iosAdUnitId;  // for the other mobile platform; not used by this build
    platform::ads::AdvertisementPtr m_InterstitialAd;
    bool repeat = false;  // the scene after the advertisement is the game scene, not the menu

    void Start() override;
    void OnDestroy() override;

    void ShowInterstitialAndBack();
    void ShowInterstitialAndRepeat();

  private:
    void Depart();
    void Closed();
    void LoadTarget();
    bool leaving_ = false;  // a departure under way: a second press does not start another
};
