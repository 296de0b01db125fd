/*
 * Ends a played song: the profile's counters and running means take in the score keeper's figures,
 * and the steps after that block run for training songs too.
 */
#include "engine/log.h"
#include "game/play/score_keeper.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/profile_counter.h"

// Folds the finished song into the profile's lifetime figures (training songs count for
// nothing), then saves the profile and opens the end-of-song popup.
void SongManager::EndGame() {
    Player* p = Player::instance.get();
    const ScoreKeeper* keeper = ScoreKeeper::current.get();
    if (p && keeper && game.difficulty != Menu::LevelDifficulty::Training) {
        const ScoreKeeper::Tally s = keeper->Figures();
        if (p->adFree > 0) p->adFree -= 1;
        // Read before the counter goes up, since both means below weigh the old value by the songs
        // already in it: with n = 3, a mean of 120 and a song at 140, (120 * 3 + 140) / 4 gives
        // 125.
        const int32_t n = p->ended;
        AddToCounter(p->ended, 1);
        if (warningMeter) warningMeter->SetActive(false);
        p->combo = s.bestComboScore;
        AddToCounter(p->all, count);
        p->duration += duration;
        p->bpm = (p->bpm * static_cast<float>(n) + bpm) / (static_cast<float>(n) + 1);
        AddToCounter(p->score, s.totalHits);
        p->accuracy = (p->accuracy * n + s.inacurateScore) / (n + 1.0);
    }
    if (pauseGameButton) pauseGameButton->SetActive(false);
    if (endGamePopup) endGamePopup->SetActive(true);
    if (p) p->SavePlayerData();
    if (audioSource) {
        // The position has to be read while the source still has its clip.
        timeAtEnd_ = GetAudioSourceTime();
        audioSource->SetClip(nullptr);
    }
}
