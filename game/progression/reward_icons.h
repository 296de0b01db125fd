#pragma once
#include "engine/sprite.h"
#include "game/progression/quest.h"

// The pictures of the quests' reward kinds: the quest cards and the reward panel show the same
// one for a kind.
struct RewardIcons {
    engine::SpritePtr vipImage, gemImage, healthImage, coinsImage, adsImage;

    engine::SpritePtr IconOf(QuestsSystem::RewardType type) const;
};
