#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

// The gem-won panel: the gem lands, a shine sweeps across it with a chime, the title and the text
// glide in. A tap anywhere closes it, after a rewarded advertisement when one is loaded; a tap
// after that advertisement was asked for closes it in any case, so a show that fails, is left
// early or never comes cannot hold the menu behind it.
class GemWinPanel : public engine::Component {
  public:
    engine::Ref<engine::GameObject> gem, shine, title, desc;
    engine::Ref<engine::GameObject> gemPanel;  // the gems popup, closed with this panel
    // RewardedAds.AdRequest(type) of the scene: type 10's reward closes the gems popup and this
    // panel. Empty when the scene has no advertisements.
    std::function<void(int type)> requestRewardedAd;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    // What the advertisement's reward does, and a tap without one.
    void Close();

  private:
    bool adAsked_ = false;  // since the panel was last shown
};
