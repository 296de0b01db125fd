// The two reward popups of the menu: the daily gift and the reward of a finished quest. Each is an
// opaque card over the dimmed menu with a big icon, "مبروك!", the amount in gold and a claim
// button.
#include "game/scenes/rewards_panel.h"

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/rewards_check.h"
#include "game/progression/rewards_database.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/progression_pieces.h"
#include "game/scenes/scene_kit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using namespace progression;

// Shared by both popups. Pieces are placed from the card's centre with y up, so its edges lie at
// 500 and -500: the heading at 410, 100 high, ends at 460, and the claim button at -380, 140 high,
// ends at -450.
constexpr engine::Vec2 kCardSize{860, 1000};

// The pieces of a card that a builder must wire to its component. The pointers only refer to
// objects already in the scene tree, so the struct itself can be dropped after the wiring.
struct RewardCard {
    GameObject* ready;
    engine::Image* icon;
    RightToLeftText* title;
    RightToLeftText* amount;
    engine::Button* claim;
};

// The ready reward: a glowing icon, the title and the amount, and the claim button at the foot.
RewardCard MakeRewardCard(GameObject& card, const char* heading) {
    // The heading hangs on the card and not on "RewardsPanel", so it stays visible when that panel
    // is switched off.
    MakeArabic(card, "Heading", heading, {0, 410}, {700, 100}, 66, pieces::kGold,
               engine::TextAnchor::MiddleCenter)
        .bold = true;
    GameObject& ready = pieces::MakeHolder(card, "RewardsPanel", {0, 0});
    // Made before the icon and at the same centre, so that the glow lies behind it.
    kit::MakeShape(ready, "Halo", engine::Sprite::Shape::Glow, {0, 130}, {620, 620},
                   Color::Rgb(255, 200, 60, 150));
    // The coins are just the starting picture: each builder passes this image to its component
    // together with the sprites for several kinds of reward.
    GameObject& icon = MakeIcon(ready, "RewardImage", "coins", {0, 130}, 320);
    RightToLeftText& title = MakeArabic(ready, "Title", "مبروك!", {0, -110}, {700, 100}, 70,
                                        Color::White(), engine::TextAnchor::MiddleCenter);
    title.bold = true;
    RightToLeftText& amount = MakeArabic(ready, "Amount", "", {0, -215}, {700, 110}, 84,
                                         pieces::kGold, engine::TextAnchor::MiddleCenter);
    amount.bold = true;
    engine::Button& claim =
        kit::MakeButton(ready, "ClaimButton", "تحصيل", {0, -380}, {480, 140}, kTeal, kInk);
    return {&ready, icon.GetComponent<engine::Image>(), &title, &amount, &claim};
}

}  // namespace

DailyRewards& BuildRewardsPanel(GameObject& canvas, GameObject& host) {
    GameObject* card = nullptr;
    GameObject& popup = MakePopup(canvas, "RewardsCanvas", kCardSize, &card);
    auto* rewards = host.AddComponent<DailyRewards>();
    rewards->rewardsCanvas = popup;
    rewards->rewardsDB = GameRewardsDatabase();
    rewards->iconMetalsSprite = Icon("health");
    rewards->iconCoinsSprite = Icon("coins");
    rewards->iconGemsSprite = Icon("gem");

    const RewardCard ready = MakeRewardCard(*card, "هدية النهارده");
    // The ready panel starts hidden while the waiting panel below is left active, so exactly one
    // of the two is on after the build.
    ready.ready->SetActive(false);
    rewards->rewardsPanel = ready.ready;
    rewards->rewardImage = ready.icon;
    rewards->title = ready.title;
    rewards->description = ready.amount;
    rewards->claimButton = ready.claim;
    ready.claim->onClick.AddListener(rewards, &DailyRewards::OnClaimButtonClick);
    rewards->coinsCollected = &pieces::AddSound(ready.claim->gameObject(), pieces::BellSound());

    GameObject& waiting = pieces::MakeHolder(*card, "NoMoreRewardsPanel", {0, 0});
    GameObject& gift = MakeIcon(waiting, "Gift", "gift", {0, 120}, 300);
    // White keeps the picture's own colours; alpha 110 of 255, about 43%, makes the gift look
    // faded beside the ready icon.
    gift.GetComponent<engine::Image>()->color = Color::Rgb(255, 255, 255, 110);
    MakeArabic(waiting, "Text", "خدت هدية النهارده. هديتك الجاية بتيجي بكرة، متنساش ترجع!",
               {0, -160}, {700, 220}, 50, pieces::kLabel, engine::TextAnchor::MiddleCenter, true);
    rewards->noMoreRewardsPanel = waiting;
    MakeCloseButton(*card, popup);
    return *rewards;
}

// Lays out the same card as the daily gift, but with the start state reversed: the ready panel
// stays active and "NoMoreRewardsPanel" is hidden.
RewardsCheck& BuildQuestRewardPanel(GameObject& canvas, GameObject& host) {
    GameObject* card = nullptr;
    GameObject& popup = MakePopup(canvas, "QuestRewardCanvas", kCardSize, &card);
    auto* check = host.AddComponent<RewardsCheck>();
    check->rewardsCanvas = popup;
    check->vipImage = Icon("vip");
    check->gemImage = Icon("gem");
    check->healthImage = Icon("health");
    check->coinsImage = Icon("coins");
    check->adsImage = Icon("ads");

    const RewardCard ready = MakeRewardCard(*card, "خلصت مهمة!");
    check->rewardsPanel = ready.ready;
    check->rewardImage = ready.icon;
    check->rewardTitle = ready.title;
    check->rewardAmountText = ready.amount;
    check->claimButton = ready.claim;
    // The lookup depends on kit::MakeButton naming its caption "Label" and putting an engine::Text
    // on it; under another name there would be nothing here to read.
    check->claimButtonText = ready.claim->gameObject().Find("Label")->GetComponent<engine::Text>();

    GameObject& nothing = pieces::MakeHolder(*card, "NoMoreRewardsPanel", {0, 0});
    MakeArabic(nothing, "Text", "مفيش جوايز مستنياك دلوقتي", {0, 0}, {700, 120}, 54, pieces::kLabel,
               engine::TextAnchor::MiddleCenter);
    nothing.SetActive(false);
    check->noMoreRewardsPanel = nothing;
    MakeCloseButton(*card, popup);
    return *check;
}

}  // namespace scenes
