/*
 * Turns the earned reward into a start of GameScene when metal is not zero, and otherwise into the
 * health popup; showAdIndex restarts in both cases.
 */
#include "game/services/rewarded_example.h"

#include "engine/scene_manager.h"
#include "game/profile/player.h"

void RewardedExample::UserRewarded() {
    Player& player = *Player::instance;
    if (player.metal != 0) {
        if (loadingPanel) loadingPanel->SetActive(true);
        engine::SceneManager::LoadScene("GameScene");
    } else if (healthPopup) {
        healthPopup->SetActive(true);
    }
    player.showAdIndex = 0;
}
