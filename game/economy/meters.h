#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// The meter bar of the menu: coins, lives, gems and games without advertisements, each a number
// over its shadow copy. With the gold status only the gems meter is left; the ad-free meter shows
// while there are ad-free games.
class Meters : public engine::Component {
  public:
    engine::Ref<engine::Text> coinsText, metalsText, gemsText, adFreeText;
    engine::Ref<engine::Text> coinsTextFace, metalsTextFace, gemsTextFace, adFreeTextFace;
    engine::Ref<engine::GameObject> healthOBJ, coinsOBJ, adFreeObj;

    void Awake() override;
    void Start() override;
    // Shows the profile's coins, gems, lives and ad-free games as they are now.
    void UpdateMeters();

  private:
    int32_t _coins = 0, _gems = 0, _metals = 0, _adFree = 0;
};
