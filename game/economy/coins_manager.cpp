/*
 * Shows the player's coins in the popup and pays out the advertisement reward. The balance lives
 * in the shared Player profile; the labels are copies, redrawn at start, on enabling and after a
 * reward. A change to the balance must come before UpdateCoins, which draws and saves whatever the
 * profile holds at that moment.
 */
#include "game/economy/coins_manager.h"

#include "engine/world.h"
#include "game/economy/shaped_number.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

void CoinsManager::Awake() {
    if (Player::instance && Player::instance->VIP) engine::Destroy(gameObject());
}

void CoinsManager::Start() {
    const int32_t coins = Player::instance->coins;
    economy::Show(coinsCounter, coins);
    economy::Show(coinsCounterFace, coins);
    engine::GameObject& self = gameObject();
    // GetChild(1) needs two children; each further level is checked before it is entered, so a
    // different layout merely leaves the label as it was.
    if (self.childCount() < 2 || self.GetChild(1)->childCount() == 0) return;
    engine::GameObject* offer = self.GetChild(1)->GetChild(0);
    if (offer->childCount() == 0 || offer->GetChild(0)->childCount() == 0) return;
    if (auto* label = offer->GetChild(0)->GetChild(0)->GetComponent<engine::Text>())
        label->text = economy::Shaped(pack1, " قطعة");
}

void CoinsManager::OnEnable() {
    if (!Player::instance) return;
    economy::Show(coinsCounter, Player::instance->coins);
    economy::Show(coinsCounterFace, Player::instance->coins);
}

void CoinsManager::onPack1() {
    AddToCounter(Player::instance->coins, pack1);
    UpdateCoins();
}

void CoinsManager::UpdateCoins() {
    Player& p = *Player::instance;
    for (auto* label : {&coinsCounter, &coinsCounterFace, &coinsMain, &coinsMainFace})
        economy::Show(*label, p.coins);
    p.SavePlayerData();
}
