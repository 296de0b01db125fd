#include "game/scoring/score_manager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/tween/tween.h"
#include "game/catalogue/levels_database.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"
#include "game/profile/progress_manager.h"
#include "game/scoring/vibration.h"
#include "platform/arabic/shaper.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {

// Counters read in Arabic-Indic digits, like every number the game writes.
void ShowNumber(const engine::Ref<engine::Text>& text, int32_t value) {
    if (text) text->text = platform::arabic::Fix(std::to_string(value), true, true);
}

}  // namespace

void ScoreManager::Start() {
    Instance = this;
    current = this;
    if (comboScoreObject) comboBoxAway_ = comboScoreObject->transform.localPosition;
    if (comboScoreTextObject) comboTextAway_ = comboScoreTextObject->transform.localPosition;
    comboScore = 0;
    totalHits = 0;
    totalMiss = 0;
    inacurateScore = 0;
    wrongLaneScore = 0;
    bestComboScore = 0;
    // The profile and the store come from the intro scene and outlive every scene load.
    assert(Player::instance && ProgressManager::instance);
    Player& player = *Player::instance;
    totalScore = player.score;
    id = player.lastSelectedLevel;
    _vibration = player.vibration;
    _vibrationLevel = player.vibrationLevel;

    ShowNumber(scoreText, totalHits);

    // The stored entry as it stands before this song; should the file hold the song twice, the
    // last entry wins.
    const Progress& progress = ProgressManager::instance->_progress;
    for (size_t k = 0; k < progress.id.size(); ++k) {
        if (progress.id[k] != id) continue;
        favorite = progress.favorite[k];
        oldStars = progress.stars[k];
        oldGemPurch = progress.gemPurchased[k];
        oldCoinsPurch = progress.coinPurchased[k];
    }

    assert(levelsDB && "the score keeper needs the catalogue");
    level = levelsDB->GetLevel(player.lastSelectedLevel);
}

ScoreKeeper::Tally ScoreManager::Figures() const {
    Tally t;
    t.totalHits = totalHits;
    t.totalMiss = totalMiss;
    t.bestComboScore = bestComboScore;
    t.inacurateScore = inacurateScore;
    t.starsNumber = starsNumber;
    t.coinsCollected = coinsCollected;
    t.notesIndex = notesIndex;
    t.lost = loseGamePopup && loseGamePopup->activeInHierarchy();
    return t;
}

void ScoreManager::Hit(int32_t /*index*/) {
    if (Instance) Instance->OnHit();
}
void ScoreManager::Miss() {
    if (Instance) Instance->OnMiss();
}
void ScoreManager::Inacurate(double error) {
    if (Instance) Instance->OnInacurate(error);
}
void ScoreManager::WrongLane() {
    if (Instance) ++wrongLaneScore;
}
void ScoreManager::LongHit(int32_t /*index*/) {}
void ScoreManager::LongHitEnded(int32_t /*index*/, float posY) {
    if (Instance) Instance->longHitsScore += static_cast<int32_t>(std::floor(posY));
}
void ScoreManager::CoinHit() {
    if (Instance) Instance->OnCoinHit();
}
void ScoreManager::SaveGame() {
    if (Instance) Instance->OnSaveGame();
}

void ScoreManager::OnHit() {
    ++totalHits;
    ++comboScore;
    ++notesIndex;
    ++totalScore;
    if (comboScore >= 5 && !dispCombo) {
        dispCombo = true;
        ComboIn();
    }
    bestComboScore = std::max(bestComboScore, comboScore);
    ShowNumber(scoreText, totalHits);
    ShowNumber(comboScoreText, comboScore);
    if (comboScoreTextObject) Pulse(*comboScoreTextObject);
    if (scoreTextObject) Pulse(*scoreTextObject);
    // Raw hit counts, not the share of the song's notes the end screen shows.
    if (totalHits >= 33) starsNumber = 1;
    if (totalHits >= 60) starsNumber = 2;
    if (totalHits >= 90) starsNumber = 3;
    Phase();
    if (_vibration) scoring::Vibrate(_vibrationLevel);
}

void ScoreManager::OnMiss() {
    ++notesIndex;
    if (dispCombo) {
        dispCombo = false;
        ComboOut();
    }
    if (motivationalTextObject) motivationalTextObject->SetActive(false);
    ++totalMiss;
    ++warningIndex;
    comboScore = 0;
    ShowNumber(comboScoreText, comboScore);
    Phase();
}

void ScoreManager::OnCoinHit() {
    PlusOne();
    AddToCounter(Player::instance->coins, 1);  // saved with the profile at the end of the song
    ++coinsCollected;
    if (_vibration) scoring::Vibrate(500);  // a coin's buzz has a fixed length
}

void ScoreManager::Resume() {
    warningIndex = 0;
    ShowWarningMeter(false);
}

void ScoreManager::ShowWarningMeter(bool shown) {
    if (warningMeter) warningMeter->SetActive(shown);
}

// The counter swells and settles back; the way back starts when the swell ends.
void ScoreManager::Pulse(engine::GameObject& counter) {
    Tween::Scale(counter, {1.4f, 1.4f, 1}, 0.2f).SetEase(Ease::InOutCubic);
    Tween::Scale(counter, Vec3::one(), 0.2f).SetDelay(0.2f);
}

void ScoreManager::ComboIn() {
    if (comboScoreObject)
        Tween::MoveLocal(*comboScoreObject, {0, comboBoxAway_.y, comboBoxAway_.z}, 0.3f)
            .SetEase(Ease::InOutCubic);
    if (comboScoreTextObject)
        Tween::MoveLocal(*comboScoreTextObject, {0, comboTextAway_.y, comboTextAway_.z}, 0.3f)
            .SetDelay(0.3f)
            .SetEase(Ease::InOutCubic);
}

void ScoreManager::ComboOut() {
    if (comboScoreObject)
        Tween::MoveLocal(*comboScoreObject, comboBoxAway_, 0.3f).SetEase(Ease::InOutCubic);
    if (comboScoreTextObject)
        Tween::MoveLocal(*comboScoreTextObject, comboTextAway_, 0.3f)
            .SetDelay(0.3f)
            .SetEase(Ease::InOutCubic);
}

// The move is nearly done in its first quarter, so a linear fade would leave the "+1" sitting
// half faded beside the score for most of its time; it stays clear and fades at the end instead.
void ScoreManager::PlusOne() {
    if (plusOneAlpha) Tween::AlphaCanvas(*plusOneAlpha, 0, 0.8f).SetEase(Ease::InCubic);
    if (plusOne)
        Tween::MoveLocal(*plusOne, {200, 600, 0}, 0.8f)
            .SetEase(Ease::OutCubic)
            .SetOnComplete([self = engine::Ref<ScoreManager>(this)] {
                if (self) self->GOBACK();
            });
}

void ScoreManager::GOBACK() {
    if (plusOne) plusOne->transform.localPosition = {200, 830, 0};
    if (plusOneAlpha) plusOneAlpha->alpha = 1;
}
