#pragma once

class DailyRewards;
class RewardsCheck;

namespace engine {
class GameObject;
}

namespace scenes {

// The daily gift popup "RewardsCanvas" under `canvas`, hidden until its open button is pressed:
// on its card, "RewardsPanel" (the ready rung's icon, title, amount and the claim button
// "ClaimButton") or "NoMoreRewardsPanel" (when the next gift comes). The ladder's component goes
// on `host`, an object that stays active, so the 23-hour check runs while the popup is closed.
DailyRewards& BuildRewardsPanel(engine::GameObject& canvas, engine::GameObject& host);

// The quest reward popup "QuestRewardCanvas" under `canvas`: the reward of a quest whose target
// was met, its icon and amount, and "ClaimButton". The offers' component goes on `host`.
RewardsCheck& BuildQuestRewardPanel(engine::GameObject& canvas, engine::GameObject& host);

}  // namespace scenes
