/*
 * Shows the gem balance and the day of the next free gem, and exchanges coins for gems. Both
 * balances live in the shared Player profile, and the labels are redrawn from it. An exchange
 * changes the two balances first and then calls UpdateGems, which refreshes the labels and saves.
 */
#include "game/economy/gems_manager.h"

#include <ctime>

#include "game/economy/shaped_number.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

void GemsManager::Awake() {
    if (!Player::instance || !Player::instance->VIP) return;
    if (buttons) buttons->SetActive(false);
    if (content) content->transform.localPosition = {0, 0, 0};
}

void GemsManager::Start() {
    const Player& p = *Player::instance;
    economy::Show(gemsCounter, p.gems);
    economy::Show(gemsCounterFace, p.gems);
    if (nextGemText)
        nextGemText->text = economy::Shaped(NextGemDay(p.Reward_Gem_Datetime.value_or("")));
    // The price label comes last because a popup without the expected children ends the setup
    // here, with the counters and the day already set.
    if (gameObject().childCount() < 3) return;
    engine::GameObject* offers = gameObject().GetChild(2);
    if (offers->childCount() == 0) return;
    if (auto* label = offers->GetChild(0)->GetComponentInChildren<engine::Text>(true))
        label->text = economy::Shaped(levelPrice, " قطعة نقود");
}

void GemsManager::OnEnable() {
    if (!Player::instance) return;
    economy::Show(gemsCounter, Player::instance->gems);
    economy::Show(gemsCounterFace, Player::instance->gems);
}

void GemsManager::onPack1() {
    Player& p = *Player::instance;
    // Too few coins: this popup gives way to the coins popup and the profile stays untouched.
    // Holding exactly the price is enough.
    if (p.coins < levelPrice) {
        gameObject().SetActive(false);
        if (coinsPopup) coinsPopup->SetActive(true);
        return;
    }
    // Both balances change before the single save in UpdateGems, so the price and the gems are
    // stored together.
    p.coins -= levelPrice;
    AddToCounter(p.gems, pack1);
    if (gemWinPanel) gemWinPanel->SetActive(true);
    UpdateGems();
}

void GemsManager::UpdateGems() {
    Player& p = *Player::instance;
    economy::Show(coinsMainCounter, p.coins);
    economy::Show(coinsMainCounterFace, p.coins);
    for (auto* label : {&gemsCounter, &gemsCounterFace, &gemsMain, &gemsMainFace})
        economy::Show(*label, p.gems);
    p.SavePlayerData();
}

std::string GemsManager::NextGemDay(const std::string& stored) {
    const auto due = LocalTime::Parse(stored);
    if (!due) return "—";
    // A moment equal to now already counts as come.
    if (*due <= LocalTime::Now()) return "النهارده";
    // LocalTime's text starts with the day as MM/dd/yyyy; the player reads it day first.
    const std::string text = LocalTime::ToString(*due);
    // A text starting "01/24/2027" gives "24", "01" and "2027", joined as "24/01/2027".
    return text.substr(3, 2) + "/" + text.substr(0, 2) + "/" + text.substr(6, 4);
}
