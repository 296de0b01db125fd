#include "engine/log.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scoring/score_manager.h"

namespace {

constexpr int kHistorySlots = 8;

// The last-games histories: games 1 to 7 write their own slot; from the eighth on, every game
// moves slots 1..7 down by one and writes the last. The first such move pulls the still unwritten
// slot 7 into slot 6, which then reads 0 (a game not played) until the histories roll past it.
template <class Slots, class T>
void WriteHistory(Slots& slots, int32_t game, T value) {
    if (game >= 1 && game <= 7) {
        slots[game - 1] = value;
    } else if (game == kHistorySlots) {
        for (int k = 1; k < kHistorySlots; ++k) slots[k - 1] = slots[k];
        slots[kHistorySlots - 1] = value;
    } else {
        engine::Log("Incorrect intelligence level.");
    }
}

}  // namespace

void ScoreManager::OnSaveGame() {
    ProgressManager& store = *ProgressManager::instance;
    Progress& progress = store._progress;
    bool found = false;
    for (size_t k = 0; k < progress.id.size(); ++k) {
        if (progress.id[k] != id) continue;
        found = true;
        // Stars never go down.
        if (oldStars < starsNumber) progress.stars[k] = starsNumber;
    }
    if (!found) {
        progress.id.push_back(id);
        progress.stars.push_back(starsNumber);
        progress.favorite.push_back(favorite);
        progress.gemPurchased.push_back(oldGemPurch);
        progress.coinPurchased.push_back(oldCoinsPurch);
        progress.downloaded.push_back(1);  // made by a song result: nothing stored on the device
    }
    store.SaveProgress();
    SaveSevenAcuracy();
    SaveSevenCombos();
}

void ScoreManager::SaveSevenCombos() {
    gameNum = Player::instance->gameNum;
    if (gameNum == kHistorySlots)
        NumberJumper();
    else
        WriteHistory(Player::instance->scoreGame, gameNum, bestComboScore);
}

void ScoreManager::SaveSevenAcuracy() {
    gameNumAcuracy = Player::instance->gameNumAcuracy;
    if (gameNumAcuracy == kHistorySlots)
        NumberJumperAcuracy();
    else
        WriteHistory(Player::instance->accuracyGame, gameNumAcuracy, inacurateScore);
}

void ScoreManager::NumberJumper() {
    WriteHistory(Player::instance->scoreGame, kHistorySlots, bestComboScore);
}

void ScoreManager::NumberJumperAcuracy() {
    WriteHistory(Player::instance->accuracyGame, kHistorySlots, inacurateScore);
}
