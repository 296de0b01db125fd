#include "game/services/resume_ad.h"

#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/scoring/score_manager.h"

// The song first: the score keeper's Resume hides the warning meter, which the song controller
// would hide again on a frame that is still paused.
void ResumeAd::UserRewarded() {
    if (SongManager::Instance) SongManager::Instance->Resume();
    if (ScoreManager::Instance) ScoreManager::Instance->Resume();
    if (loseGamePopup) loseGamePopup->SetActive(false);
    if (Player::instance) Player::instance->showAdIndex = 0;
}
