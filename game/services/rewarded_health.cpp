/*
 * Adds one to the player's metal before UpdateHealth runs, so the display can show the new count.
 */
#include "game/services/rewarded_health.h"

#include "game/economy/health_popup.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

void RewardedHealth::UserRewarded() {
    Player& player = *Player::instance;
    AddToCounter(player.metal, 1);
    if (health) health->UpdateHealth();
    player.showAdIndex = 0;
}
