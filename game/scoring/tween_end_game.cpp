#include "game/scoring/tween_end_game.h"

#include "engine/scene_manager.h"
#include "game/profile/player.h"
#include "game/scoring/score_manager.h"

void TweenEndGame::Start() { ScoreManager::SaveGame(); }

void TweenEndGame::MenuButton() {
    Player::instance->SavePlayerData();
    engine::SceneManager::LoadScene("MenuScene");
}

void TweenEndGame::RestartButton() {
    Player::instance->SavePlayerData();
    engine::SceneManager::LoadScene("GameScene");
}

void TweenEndGame::SaveGame() { ScoreManager::SaveGame(); }
