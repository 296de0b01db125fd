// The menu's popups, each an opaque card over the dimmed menu with a close button on its corner:
// the lives popup (a life for an advertisement or for coins), the coins popup (coins for an
// advertisement), the gems popup (gems held, the next free gem, gems for coins) and the gem-won
// panel. Children are placed in the order their components address them by position.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/economy/coins_manager.h"
#include "game/economy/gems_manager.h"
#include "game/economy/gems_timer.h"
#include "game/economy/health_manager.h"
#include "game/economy/health_popup.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/services/rewarded_coins.h"
#include "game/services/rewarded_health.h"
#include "game/ui/scale_tween.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using namespace menu_style;

// Lives and coins offered; the prices are the coins of each.
constexpr int kLifeOfAdvertisement = 1;
constexpr int kLivesForCoins = 1;
constexpr int kCoinsOfLife = 50;
constexpr int kCoinsOfAdvertisement = 30;
constexpr int kCoinsOfGem = 250;
constexpr int kGemsForCoins = 1;

// The card, its offers and its close button pop in together, so the whole popup grows from
// nothing each time it opens.
GameObject& Popup(GameObject& canvas, const std::string& name) {
    GameObject& popup = canvas.world().CreateObject(name, &canvas);
    popup.transform.size = {1080, 1920};
    kit::PopsIn(popup);
    return popup;
}

// The dim layer over the menu; it takes every touch that misses the card.
GameObject& Backdrop(GameObject& popup) {
    GameObject& dim = kit::MakeShape(popup, "Backdrop", Sprite::Shape::Square, {0, 0},
                                     kit::kPoppingDimSize, kDim);
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    return dim;
}

GameObject& Card(GameObject& parent, Vec2 at, Vec2 size, const char* title) {
    GameObject& card =
        kit::MakeShape(parent, "Card", Sprite::Shape::RoundedRect, at, size, kPopupCard);
    card.GetComponent<engine::Image>()->raycastTarget = true;
    kit::MakeShape(card, "Glow", Sprite::Shape::Glow, {0, size.y / 2 - 60}, {size.x * 1.1f, 320},
                   Color::Rgb(214, 52, 140, 60));
    GameObject& heading = kit::MakeLabel(card, "Title", title, {0, size.y / 2 - 80},
                                         {size.x - 160, 110}, 72, Color::White());
    heading.GetComponent<engine::Text>()->bold = true;
    return card;
}

// The close button, on the corner of `card` (centred where it stands in `holder`), shrinks the
// popup away, as it popped in, and then hides it.
void CloseButton(GameObject& popup, GameObject& holder, const GameObject& card) {
    engine::Button& close =
        kit::MakeCloseButton(holder, card.transform.localPosition.xy(), card.transform.size);
    close.onClick.AddListener(popup.GetComponent<ScaleTween>(), &ScaleTween::Close);
}

// An offer: a coloured button with its label first, then what it gives (an icon and a count).
engine::Button& Offer(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Color color,
                      const std::string& icon, const std::string& gives) {
    engine::GameObject& offer =
        kit::MakeShape(parent, name, Sprite::Shape::RoundedRect, at, size, color);
    offer.GetComponent<engine::Image>()->raycastTarget = true;
    engine::Text& label =
        pieces::MakeText(offer, "Label", {0, -size.y / 2 + 44}, {size.x - 30, 70}, 40, kMenuInk);
    (void)label;
    kit::MakeShape(offer, "Well", Sprite::Shape::RoundedRect, {0, 26}, {size.x - 40, size.y - 110},
                   Color::Rgb(255, 255, 255, 70));
    MakeIcon(offer, "Icon", icon, {50, 26}, {90, 90});
    kit::MakeLabel(offer, "Gives", gives, {-50, 26}, {120, 90}, 60, kMenuInk)
        .GetComponent<engine::Text>()
        ->bold = true;
    return *offer.AddComponent<engine::Button>();
}

void BuildLivesPopup(MenuSceneParts& parts, RewardedHealth*& lifeAd) {
    GameObject& popup = Popup(*parts.canvas, "LivesPopup");
    Backdrop(popup);
    GameObject& card = Card(popup, {0, 60}, {880, 1000}, "الأرواح");
    MakeIcon(card, "Heart", "life", {0, 200}, {230, 230});
    ShadowedText count = MakeShadowedText(card, "Count", {0, 200}, {200, 120}, 88, Color::White());
    kit::MakeLabel(card, "Hint", "كل ٢٠ دقيقة بترجعلك روح لحد ٥", {0, 20}, {780, 70}, 40, kLilac);

    // Third child: the offers, the advertisement first.
    GameObject& offers = pieces::MakeHolder(popup, "Offers", {0, -240});
    engine::Button& ad = Offer(offers, "AdOffer", {200, 0}, {360, 250}, kMenuGreen, "life", "+١");
    engine::Button& buy = Offer(offers, "CoinOffer", {-200, 0}, {360, 250}, kGold, "life", "+١");
    CloseButton(popup, popup, card);

    auto* health = popup.AddComponent<HealthPopup>();
    health->levelPrice = kCoinsOfLife;
    health->pack1 = kLifeOfAdvertisement;
    health->pack2 = kLivesForCoins;
    health->healthCounter = count.value;
    health->healthCounterFace = count.face;
    health->healthMain = parts.livesText;
    health->healthMainFace = parts.livesFace;
    health->coinsMainCounter = parts.coinsText;
    health->coinsMainCounterFace = parts.coinsFace;
    health->audio = &pieces::AddSound(popup, pieces::BellSound());
    buy.onClick.AddListener(health, &HealthPopup::onPack2);
    // The advertisements live beside the popups, always awake, so one is loaded by the time a
    // popup opens.
    lifeAd =
        parts.canvas->world().CreateObject("LivesAd", parts.canvas).AddComponent<RewardedHealth>();
    lifeAd->androidAdUnitId = "Rewarded_Health_Android";
    lifeAd->iosAdUnitId = "Rewarded_Health_iOS";
    lifeAd->healthPopup = &popup;
    lifeAd->health = health;
    ad.onClick.AddListener([lifeAd = engine::Ref<RewardedHealth>(lifeAd)] {
        if (lifeAd) lifeAd->ShowRewarded();
    });
    if (parts.healthManager) {
        parts.healthManager->otherHealthCounter = count.value;
        parts.healthManager->otherHealthCounterFace = count.face;
    }
    popup.SetActive(false);
    parts.livesPopup = &popup;
    parts.health = health;
}

void BuildCoinsPopup(MenuSceneParts& parts) {
    GameObject& popup = Popup(*parts.canvas, "CoinsPopup");
    GameObject& dim = Backdrop(popup);
    GameObject& card = Card(dim, {0, 60}, {880, 900}, "الدهب");
    MakeIcon(card, "Coin", "coin", {0, 180}, {210, 210});
    ShadowedText count = MakeShadowedText(card, "Count", {0, 20}, {400, 110}, 84, kGold);
    kit::MakeLabel(card, "Hint", "الدهب بيفتح الأغاني المقفولة", {0, -70}, {780, 70}, 40, kLilac);

    // Second child: the offers; the first child of the advertisement's first child is its label.
    GameObject& offers = pieces::MakeHolder(popup, "Offers", {0, -250});
    GameObject& offer = kit::MakeShape(offers, "AdOffer", Sprite::Shape::RoundedRect, {0, 0},
                                       {640, 170}, kMenuGreen);
    offer.GetComponent<engine::Image>()->raycastTarget = true;
    GameObject& caption = pieces::MakeHolder(offer, "Caption", {-70, 0});
    pieces::MakeText(caption, "Label", {0, 0}, {360, 90}, 58, kMenuInk);
    MakeIcon(offer, "Coin", "coin", {170, 0}, {100, 100});
    kit::MakeLabel(offer, "Watch", "إعلان", {250, 44}, {140, 50}, 32, kMenuInk);
    engine::Button& ad = *offer.AddComponent<engine::Button>();
    CloseButton(popup, popup, card);

    auto* coins = popup.AddComponent<CoinsManager>();
    coins->pack1 = kCoinsOfAdvertisement;
    coins->coinsCounter = count.value;
    coins->coinsCounterFace = count.face;
    coins->coinsMain = parts.coinsText;
    coins->coinsMainFace = parts.coinsFace;
    auto* coinsAd =
        parts.canvas->world().CreateObject("CoinsAd", parts.canvas).AddComponent<RewardedCoins>();
    coinsAd->androidAdUnitId = "Rewarded_Coins_Android";
    coinsAd->iosAdUnitId = "Rewarded_Coins_iOS";
    coinsAd->coinsManager = coins;
    coins->rewardedAds = [coinsAd = engine::Ref<RewardedCoins>(coinsAd)] {
        if (coinsAd) coinsAd->ShowRewarded();
    };
    ad.onClick.AddListener(coins->rewardedAds);
    popup.SetActive(false);
    parts.coinsPopup = &popup;
    parts.coins = coins;
    parts.coinsAd = coinsAd;
}

void BuildGemsPopup(MenuSceneParts& parts) {
    GameObject& popup = Popup(*parts.canvas, "GemsPopup");
    Backdrop(popup);
    // Second child: the content, which moves to the middle when the offer is hidden.
    GameObject& content = pieces::MakeHolder(popup, "Content", {0, 150});
    GameObject& card = Card(content, {0, 0}, {880, 760}, "الجواهر");
    MakeIcon(card, "Gem", "gem", {0, 170}, {190, 190});
    // The count large, in a well of its own: the Arabic-Indic zero is a small diamond, which at
    // the size of the other figures is a speck.
    kit::MakeShape(card, "CountWell", Sprite::Shape::RoundedRect, {0, 0}, {240, 150},
                   Color::Rgb(22, 14, 52));
    ShadowedText count = MakeShadowedText(card, "Count", {0, 0}, {240, 150}, 150, kCyan);
    kit::MakeLabel(card, "NextGemTitle", "الجوهرة المجانية الجاية", {0, -115}, {780, 64}, 40,
                   kLilac);
    engine::Text& day =
        pieces::MakeText(card, "NextGemDay", {140, -200}, {360, 70}, 46, Color::White());
    engine::Text& wait = pieces::MakeText(card, "NextGemWait", {-160, -200}, {260, 70}, 46, kGold);
    auto* timer = wait.gameObject().AddComponent<GemsTimer>();
    timer->timeText = &wait;

    // Third child: the exchange, its price label its first text. It stands on the card's lower
    // part, a piece of the card's colour that reaches up under the card: one panel with the
    // exchange inside it, and without it (the gold status hides the exchange) the card alone.
    GameObject& buttons = kit::MakeShape(popup, "Buttons", Sprite::Shape::RoundedRect, {0, -355},
                                         {880, 450}, kPopupCard);
    buttons.GetComponent<engine::Image>()->raycastTarget = true;
    engine::Button& exchange =
        Offer(buttons, "ExchangeOffer", {0, -45}, {420, 250}, kGold, "gem", "+١");
    CloseButton(popup, content, card);  // goes with the content

    auto* gems = popup.AddComponent<GemsManager>();
    gems->levelPrice = kCoinsOfGem;
    gems->pack1 = kGemsForCoins;
    gems->gemsCounter = count.value;
    gems->gemsCounterFace = count.face;
    gems->gemsMain = parts.gemsText;
    gems->gemsMainFace = parts.gemsFace;
    gems->coinsMainCounter = parts.coinsText;
    gems->coinsMainCounterFace = parts.coinsFace;
    gems->nextGemText = &day;
    gems->buttons = &buttons;
    gems->content = &content;
    exchange.onClick.AddListener(gems, &GemsManager::onPack1);
    popup.SetActive(false);
    parts.gemsPopup = &popup;
    parts.gems = gems;
}

}  // namespace

void BuildMenuPopups(MenuSceneParts& parts) {
    // Drawn in this order: the coins popup over the others, which send the player there when
    // coins run short. The gem-won panel comes with the rewards (menu_progression.cpp), over all.
    BuildLivesPopup(parts, parts.lifeAd);
    BuildGemsPopup(parts);
    BuildCoinsPopup(parts);
    parts.health->coinsPopup = parts.coinsPopup;
    parts.gems->coinsPopup = parts.coinsPopup;
}

}  // namespace scenes
