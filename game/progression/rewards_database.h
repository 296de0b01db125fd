#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// The rungs of the daily reward ladder, apart from the quests' own reward kinds.
namespace DailyRewardsSystem {

enum class RewardType : int32_t { Metals = 0, Coins = 1, Gems = 2 };

struct Reward {
    RewardType Type = RewardType::Coins;
    int32_t Amount = 0;  // units granted: lives, coins or gems
};

}  // namespace DailyRewardsSystem

// The ladder, rung 0 first; a claim grants the next rung and the last one leads back to rung 0.
class RewardsDatabase {
  public:
    std::vector<DailyRewardsSystem::Reward> rewards;

    int rewardsCount() const { return static_cast<int>(rewards.size()); }
    // Rung `index`, which must lie in 0 .. rewardsCount() - 1.
    DailyRewardsSystem::Reward GetReward(int index) const {
        return rewards[static_cast<size_t>(index)];
    }
};

// The game's ladder: a week of rewards that grows towards a gem on the seventh day.
std::shared_ptr<const RewardsDatabase> GameRewardsDatabase();
