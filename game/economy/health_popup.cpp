/*
 * Fills the lives popup's labels and carries out its two offers. Each offer changes the profile's
 * counters first and then calls UpdateHealth, which redraws the labels from the profile and saves
 * it, so screen and saved data follow the same values.
 */
#include "game/economy/health_popup.h"

#include "game/economy/shaped_number.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

namespace {

void SetLabel(engine::GameObject* offer, const std::string& text) {
    if (!offer || offer->childCount() == 0) return;
    if (auto* label = offer->GetChild(0)->GetComponent<engine::Text>())
        label->text = economy::Shaped(text);
}

}  // namespace

void HealthPopup::Start() {
    const int32_t lives = Player::instance->metal;
    economy::Show(healthCounter, lives);
    economy::Show(healthCounterFace, lives);
    // The offers are looked up by position, so GetChild(2) needs at least three children. The
    // lives labels are already written by now.
    if (gameObject().childCount() < 3) return;
    engine::GameObject* offers = gameObject().GetChild(2);
    if (offers->childCount() > 0) SetLabel(offers->GetChild(0), "مشاهدة إعلان");
    if (offers->childCount() > 1)
        SetLabel(offers->GetChild(1), std::to_string(levelPrice) + " قطعة نقود");
}

void HealthPopup::OnEnable() {
    // Without a profile the labels keep their last text.
    if (!Player::instance) return;
    economy::Show(healthCounter, Player::instance->metal);
    economy::Show(healthCounterFace, Player::instance->metal);
}

void HealthPopup::onPack1() {
    AddToCounter(Player::instance->metal, pack1);
    UpdateHealth();
}

void HealthPopup::onPack2() {
    Player& p = *Player::instance;
    // A balance equal to the price is enough: 100 coins at a price of 100 leave 0. When short,
    // nothing is spent or saved.
    if (p.coins < levelPrice) {
        gameObject().SetActive(false);
        if (coinsPopup) coinsPopup->SetActive(true);
        return;
    }
    p.coins -= levelPrice;
    AddToCounter(p.metal, pack2);
    UpdateHealth();
    if (audio) audio->Play();
}

void HealthPopup::UpdateHealth() {
    Player& p = *Player::instance;
    economy::Show(coinsMainCounter, p.coins);
    economy::Show(coinsMainCounterFace, p.coins);
    for (auto* label : {&healthCounter, &healthCounterFace, &healthMain, &healthMainFace})
        economy::Show(*label, p.metal);
    p.SavePlayerData();
}
