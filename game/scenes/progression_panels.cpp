/*
 * Builds the menu's reward, quest and statistics panels under one canvas and joins them up. The
 * panels are created first, in the order they are to be drawn, and their components are then given
 * references to one another and to what the menu lends through the links. The information popup,
 * the gem panel and the coins sparkle are each made once and shared. Wiring comes last because it
 * reads fields the builders have already filled.
 */
#include "game/scenes/progression_panels.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/economy/meters.h"
#include "game/progression/daily_rewards.h"
#include "game/progression/game_quests.h"
#include "game/progression/gem_win_panel.h"
#include "game/progression/info_popup.h"
#include "game/progression/quests.h"
#include "game/progression/reward_sparkle.h"
#include "game/progression/rewards_check.h"
#include "game/progression/stats_controller.h"
#include "game/scenes/gem_win_popup.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/progression_pieces.h"
#include "game/scenes/rewards_panel.h"
#include "game/scenes/scene_kit.h"
#include "game/scenes/stats_panel.h"

namespace scenes {
namespace {

// Coins flying out of a flash, over the middle of the screen.
RewardSparkle& MakeSparkle(engine::GameObject& canvas) {
    engine::GameObject& burst = canvas.world().CreateObject("CoinsSparkle", &canvas);
    kit::MakeShape(burst, "Flash", engine::Sprite::Shape::Glow, {0, 0}, {900, 900},
                   engine::Color::Rgb(255, 210, 80, 200));
    // Two rows of three coins, 230 apart, with odd-numbered coins raised by 40 so the rows don't
    // look ruled: coin 1 lands at (0, 200), coin 3 at (-230, -120) and coin 4 at (0, -160).
    for (int k = 0; k < 6; ++k) {
        const float x = (k % 3 - 1) * 230.0f, y = (k / 3 == 0 ? 160.0f : -160.0f) + (k % 2) * 40;
        progression::MakeIcon(burst, "Coin" + std::to_string(k), "coins", {x, y}, 150);
    }
    auto* sparkle = burst.AddComponent<RewardSparkle>();
    sparkle->sound = &pieces::AddSound(burst, pieces::BellSound());
    burst.SetActive(false);
    return *sparkle;
}

}  // namespace

ProgressionPanels BuildProgressionPanels(engine::GameObject& canvas,
                                         const ProgressionLinks& links) {
    ProgressionPanels out;
    engine::GameObject& host = canvas.world().CreateObject("Rewards", &canvas);

    // The screen's explanations open the popup, which must be drawn over it: made first, then
    // moved after the screen and the reward popups.
    engine::GameObject& holder = canvas.world().CreateObject("InfoHolder", &canvas);
    InfoPopup* info = &BuildInfoPopup(holder);
    out.stats = &BuildStatsScreen(canvas, *info);
    out.statsScreen = &out.stats->gameObject();
    out.quests = &QuestsOf(*out.stats);
    out.dailyRewards = &BuildRewardsPanel(canvas, host);
    out.rewardsCheck = &BuildQuestRewardPanel(canvas, host);
    // The popup leaves the holder before the holder is destroyed, or it would go with it and leave
    // `info` dangling. The gem panel and the sparkle are created after this move, so they draw
    // over the popup.
    info->gameObject().SetParent(&canvas);
    engine::Destroy(holder);
    out.info = info;
    out.gemWin = &BuildGemWinPanel(canvas, links.gemsPopup);
    out.sparkle = &MakeSparkle(canvas);

    // Links are passed on as they come, so a meter bar or popup the menu didn't supply stays null
    // here.
    Quests& quests = *out.quests;
    quests.meters = links.meters;
    quests.gemWinPanel = out.gemWin->gameObject();
    quests.infoPopup = info->gameObject();
    quests.fx = out.sparkle;
    quests.requestRewardedAd = links.requestRewardedAd;

    DailyRewards& daily = *out.dailyRewards;
    daily.openButton = links.rewardsButton;
    daily.rewardsNotification = links.rewardsMark;
    daily.meters = links.meters;

    RewardsCheck& check = *out.rewardsCheck;
    // The same database the quests panel reads.
    check.questsDB = GameQuestsDatabase();
    check.infoPopup = info->gameObject();
    check.infoTitle = info->titleTMP;
    check.infoDesc1 = info->descriptionTMP;
    // Button and form belong to the quests panel, which set these fields while it was built, so
    // both components act on the same two objects.
    check.checkButton = quests.checkButton;
    check.form = quests.form;
    check.gemWinPanel = out.gemWin->gameObject();
    check.statsPanel = out.stats->statsPanel;
    check.fx = out.sparkle;
    check.rewardsNotification = links.questsMark;
    check.meters = links.meters;
    check.requestRewardedAd = links.requestRewardedAd;

    out.gemWin->requestRewardedAd = links.requestRewardedAd;
    return out;
}

}  // namespace scenes
