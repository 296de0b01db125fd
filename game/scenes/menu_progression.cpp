// The menu's way to its rewards, quests and statistics: a gift button and a statistics button in
// the header's row, each with a mark that lights when something waits there, and the panels they
// open (the statistics screen with the quests, the daily gift, the quest reward, the gem-won panel
// that the gems popup shares).
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/economy/gems_manager.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/gem_win_panel.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/progression_panels.h"
#include "game/scenes/progression_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/services/daily_rewards_ad.h"
#include "game/services/rewarded_ads.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

// A round button with an icon and its mark at the top right, hidden.
engine::Button& HeaderButton(GameObject& row, const std::string& name, const std::string& icon,
                             float x, GameObject*& mark) {
    GameObject& obj = kit::MakeShape(row, name, engine::Sprite::Shape::Circle, {x, 0}, {112, 112},
                                     menu_style::kMenuCard);
    obj.GetComponent<engine::Image>()->raycastTarget = true;
    progression::MakeIcon(obj, "Icon", icon, {0, 2}, 80);
    mark = &kit::MakeShape(obj, "Mark", engine::Sprite::Shape::Circle, {40, 40}, {34, 34},
                           menu_style::kPink);
    mark->SetActive(false);
    engine::Button& button = *obj.AddComponent<engine::Button>();
    kit::ReachesAThumb(button);
    return button;
}

}  // namespace

void BuildMenuProgression(MenuSceneParts& parts) {
    GameObject* rewardsMark = nullptr;
    GameObject* statsMark = nullptr;
    engine::Button& gift =
        HeaderButton(*parts.headerButtons, "RewardsButton", "gift", 170, rewardsMark);
    engine::Button& stats =
        HeaderButton(*parts.headerButtons, "StatsButton", "stats", 40, statsMark);

    ProgressionLinks links;
    links.rewardsButton = &gift;
    links.rewardsMark = rewardsMark;
    links.questsMark = statsMark;
    links.meters = parts.meters;
    links.gemsPopup = parts.gemsPopup;
    if (parts.rewardedAds)
        links.requestRewardedAd = [ads = engine::Ref<RewardedAds>(parts.rewardedAds)](int type) {
            if (ads) ads->AdRequest(type);
        };
    const ProgressionPanels panels = BuildProgressionPanels(*parts.canvas, links);
    // The earned advertisements pay the quests, the quest offers and the daily gift.
    if (RewardedAds* ads = parts.rewardedAds) {
        ads->quests = panels.quests;
        ads->rewardsCheck = panels.rewardsCheck;
    }
    if (parts.dailyRewardsAd && panels.dailyRewards)
        panels.dailyRewards->playRewardedAd =
            [ad = engine::Ref<DailyRewardsAd>(parts.dailyRewardsAd)](
                std::function<void()> onRewarded) {
                if (ad) ad->Play(std::move(onRewarded));
            };

    stats.onClick.AddListener([screen = engine::Ref<GameObject>(panels.statsScreen),
                               mark = engine::Ref<GameObject>(statsMark)] {
        if (screen) screen->SetActive(true);
        if (mark) mark->SetActive(false);
    });
    // The gems popup's exchange shows the same gem-won panel as the quests and the free gem.
    parts.gemWinPanel = &panels.gemWin->gameObject();
    if (parts.gems) parts.gems->gemWinPanel = parts.gemWinPanel;
}

}  // namespace scenes
