#pragma once
#include <functional>

class DailyRewards;
class GemWinPanel;
class InfoPopup;
class Meters;
class Quests;
class RewardSparkle;
class RewardsCheck;
class StatsController;

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace scenes {

// What the menu lends the rewards, quests and statistics: its buttons and marks, its meter bar,
// its gems popup and its rewarded advertisements. Any of them may be missing.
struct ProgressionLinks {
    engine::Button* rewardsButton = nullptr;    // opens the daily gift
    engine::GameObject* rewardsMark = nullptr;  // on it: a gift is ready
    engine::GameObject* questsMark = nullptr;   // on the statistics button: a quest reward waits
    Meters* meters = nullptr;
    engine::GameObject* gemsPopup = nullptr;
    // RewardedAds.AdRequest(type): plays a rewarded advertisement of that request type.
    std::function<void(int type)> requestRewardedAd;
};

struct ProgressionPanels {
    engine::GameObject* statsScreen = nullptr;
    StatsController* stats = nullptr;
    Quests* quests = nullptr;
    DailyRewards* dailyRewards = nullptr;
    RewardsCheck* rewardsCheck = nullptr;
    GemWinPanel* gemWin = nullptr;
    InfoPopup* info = nullptr;
    RewardSparkle* sparkle = nullptr;
};

// The statistics screen, the daily gift, the quest reward, the information popup, the gem-won
// panel and the coins sparkle under `canvas`, in that drawing order, all hidden, with the routines
// of the daily gift and the quest offers on "Rewards", which stays active.
ProgressionPanels BuildProgressionPanels(engine::GameObject& canvas, const ProgressionLinks& links);

}  // namespace scenes
