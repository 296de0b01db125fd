// The two coin animations, in front of everything: the coin that leaves the coins meter when a
// song is paid for, and the burst of coins that flies into it after coins were won.
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/economy/coins_out.h"
#include "game/economy/coins_spawner.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/services/rewarded_coins.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using namespace menu_style;

namespace {
constexpr int kBurstCoins = 12;
}

void BuildCoinAnimations(MenuSceneParts& parts) {
    engine::World& world = parts.canvas->world();
    GameObject& out = pieces::MakeHolder(*parts.canvas, "CoinsOut", {265, 885});
    MakeIcon(out, "Coin", "coin", {62, 0}, {80, 80});
    kit::MakeLabel(out, "Spent", "-٣٠", {-30, 0}, {120, 80}, 50, kGold)
        .GetComponent<engine::Text>()
        ->bold = true;
    auto* spent = out.AddComponent<CoinsOut>();
    spent->trans = out.AddComponent<engine::CanvasGroup>();
    spent->sound = &pieces::AddSound(out, pieces::SwishSound());
    out.SetActive(false);
    parts.coinsOut = &out;

    GameObject& coin = world.CreateTemplate("BurstCoin");
    coin.transform.size = {96, 96};
    auto* look = coin.AddComponent<engine::Image>();
    look->sprite = Picture("coin");
    look->raycastTarget = false;
    coin.AddComponent<engine::CanvasGroup>();
    GameObject& spawner = pieces::MakeHolder(*parts.canvas, "CoinsSpawner", {0, 0});
    auto* burst = spawner.AddComponent<CoinsSpawner>();
    burst->coinsNum = kBurstCoins;
    burst->burstCoin = &coin;
    burst->sound = &pieces::AddSound(spawner, pieces::BellSound());
    burst->enabled = false;  // a coin reward enables it, and each enabling plays the burst
    parts.burst = burst;
    if (parts.coinsAd) parts.coinsAd->coinsSpawner = burst;
}

}  // namespace scenes
