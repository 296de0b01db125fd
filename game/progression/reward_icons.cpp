/*
 * Maps a reward kind to its configured picture; a value outside the five kinds yields null, which
 * callers must test before assigning a sprite.
 */
#include "game/progression/reward_icons.h"

engine::SpritePtr RewardIcons::IconOf(QuestsSystem::RewardType type) const {
    using QuestsSystem::RewardType;
    switch (type) {
        case RewardType::VIP:
            return vipImage;
        case RewardType::Gem:
            return gemImage;
        case RewardType::Health:
            return healthImage;
        case RewardType::Coins:
            return coinsImage;
        case RewardType::Ads:
            return adsImage;
    }
    return nullptr;
}
