/*
 * Builds the seven-rung ladder on the first call and shares that one read-only object with later
 * callers; a full round gives 500 coins, 5 metals and 1 gem.
 */
#include "game/progression/rewards_database.h"

std::shared_ptr<const RewardsDatabase> GameRewardsDatabase() {
    using DailyRewardsSystem::RewardType;
    static const std::shared_ptr<const RewardsDatabase> db = [] {
        auto d = std::make_shared<RewardsDatabase>();
        d->rewards = {
            {RewardType::Coins, 50}, {RewardType::Metals, 2},  {RewardType::Coins, 100},
            {RewardType::Metals, 3}, {RewardType::Coins, 150}, {RewardType::Coins, 200},
            {RewardType::Gems, 1},
        };
        return std::shared_ptr<const RewardsDatabase>(std::move(d));
    }();
    return db;
}
