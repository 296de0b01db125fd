/*
 * Copies four profile counters into the menu's meter bar, at Start and again on each UpdateMeters
 * call. Nothing here polls the profile, so a changed counter shows only after another call.
 */
#include "game/economy/meters.h"

#include <string>

#include "engine/world.h"
#include "game/profile/player.h"
#include "platform/arabic/shaper.h"

namespace {

void Show(const engine::Ref<engine::Text>& text, const engine::Ref<engine::Text>& face,
          int32_t value) {
    // Shaped once, so the number and its shadow always get the same text.
    const std::string shaped = platform::arabic::Fix(std::to_string(value), true, true);
    if (text) text->text = shaped;
    if (face) face->text = shaped;
}

}  // namespace

void Meters::Awake() {
    Player* p = Player::instance.get();
    if (!p) return;
    if (p->VIP) {
        for (auto* obj : {healthOBJ.get(), coinsOBJ.get(), adFreeObj.get()})
            if (obj) engine::Destroy(*obj);
    }
    // This only switches the meter on; hiding it at zero is left to UpdateMeters, which Start
    // calls.
    if (p->adFree > 0 && adFreeObj) adFreeObj->SetActive(true);
}

void Meters::Start() { UpdateMeters(); }

void Meters::UpdateMeters() {
    Player* p = Player::instance.get();
    if (!p) return;
    _coins = p->coins;
    _gems = p->gems;
    _metals = p->metal;
    _adFree = p->adFree;
    Show(coinsText, coinsTextFace, _coins);
    Show(metalsText, metalsTextFace, _metals);
    Show(gemsText, gemsTextFace, _gems);
    Show(adFreeText, adFreeTextFace, _adFree);
    // The last ad-free game spent takes its meter away.
    if (adFreeObj && !p->VIP) adFreeObj->SetActive(_adFree > 0);
}
