/*
 * Hands out the reward chosen in the component's settings, at once and in one switch. Life and
 * coin rewards are passed on to their popup's onPack1, while a song reward loads the game scene or
 * opens the lives popup.
 */
#include "game/economy/rewarded_ad_stand_in.h"

#include "engine/scene_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_spawner.h"
#include "game/economy/health_popup.h"
#include "game/profile/player.h"

void RewardedAdStandIn::ShowRewarded() { UserRewarded(); }

void RewardedAdStandIn::UserRewarded() {
    Player& p = *Player::instance;
    switch (reward) {
        case Reward::Song:
            // Lives are only tested here, not spent.
            if (p.metal != 0) {
                if (loadingPanel) loadingPanel->SetActive(true);
                engine::SceneManager::LoadScene("GameScene");
            } else if (healthPopup) {
                healthPopup->SetActive(true);
            }
            break;
        case Reward::Life:
            if (HealthPopup* popup = health.get()) popup->onPack1();
            break;
        case Reward::Coins:
            // The burst plays as the spawner is enabled; one already enabled plays again.
            if (CoinsSpawner* burst = coinsSpawner.get()) {
                if (burst->enabled)
                    burst->Animate();
                else
                    burst->enabled = true;
            }
            if (CoinsManager* coins = coinsManager.get()) coins->onPack1();
            break;
    }
    // Reached after each of the three rewards, even when the song branch found no life left.
    p.showAdIndex = 0;
}
