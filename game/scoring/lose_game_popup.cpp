#include "game/scoring/lose_game_popup.h"

#include <cassert>

#include "engine/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/profile/local_time.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

// The menu and restart buttons start on each other's places and cross as they grow; the resume
// button slides in from the left.
void loseGamePopup::Awake() {
    assert(Player::instance && "the profile comes from the intro scene");
    // With gold status the resume button carries no advertisement mark. Resuming still goes
    // through the rewarded advertisement: gold status opens every song, it does not end the ads.
    if (Player::instance->VIP) {
        if (adPic) adPic->SetActive(false);
        if (resumeText) resumeText->transform.localPosition = Vec3::zero();
    }
    if (background) {
        background->alpha = 0;
        Tween::AlphaCanvas(*background, 0.8f, 0.3f);
    }
    if (menu) {
        menu->transform.localScale = Vec3::zero();
        menu->transform.localPosition = {-200, -50, 0};
        Tween::MoveLocal(*menu, {200, -50, 0}, 0.3f).SetDelay(0.3f).SetEase(Ease::InOutCubic);
        Tween::Scale(*menu, Vec3::one(), 0.3f).SetDelay(0.3f).SetEase(Ease::OutCirc);
    }
    if (reset) {
        reset->transform.localScale = Vec3::zero();
        reset->transform.localPosition = {200, -50, 0};
        Tween::MoveLocal(*reset, {-200, -50, 0}, 0.3f).SetDelay(0.4f).SetEase(Ease::InOutCubic);
        Tween::Scale(*reset, Vec3::one(), 0.3f).SetDelay(0.4f).SetEase(Ease::OutCirc);
    }
    if (resume) {
        resume->transform.localPosition = {-1200, 200, 0};
        Tween::MoveLocal(*resume, {0, 200, 0}, 0.3f).SetDelay(0.1f).SetEase(Ease::InOutCubic);
    }
}

void loseGamePopup::GoBack() {
    Click();
    Player& player = *Player::instance;
    if (player.metal > 0) --player.metal;
    // The wait for the next life starts at this loss, with or without a life to spend.
    player.healthDueDatetime = LocalTime::NowString();
    player.SavePlayerData();
    AddToCounter(player.showAdIndex, 1);  // the interstitial counter lives for the run only
    engine::SceneManager::LoadScene("MenuScene");
}

void loseGamePopup::RestartGame() {
    Click();
    Player& player = *Player::instance;
    AddToCounter(player.showAdIndex, 1);
    if (player.metal > 0) {
        --player.metal;
        player.healthDueDatetime = LocalTime::NowString();
        player.SavePlayerData();
        engine::SceneManager::LoadScene("GameScene");
    } else {
        // No life to play with: the menu, where the lives come back.
        engine::SceneManager::LoadScene("MenuScene");
    }
}

void loseGamePopup::ResumeGame() { Click(); }

void loseGamePopup::Click() {
    if (sound) sound->Play();
}
