#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

#include "game/play/game_pause.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/scoring/score_manager.h"

namespace {

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

}  // namespace

// The song's thirds, measured on the moment the judgement compares with the notes. Runs after
// every judged note, so the phase of a message is the phase of the note that earned it.
void ScoreManager::Phase() {
    assert(SongManager::Instance && "the score keeper plays along with a song controller");
    const SongManager& song = *SongManager::Instance;
    const double t = SongManager::GetJudgedTime();
    const float d = song.duration;
    if (t >= 2 * (d / 3))
        phase = std::max(phase, 2);
    else if (t >= d / 3)
        phase = std::max(phase, 1);
    ComboChange();
    // A training song has no warning meter and cannot be lost.
    if (level.difficulty != Menu::LevelDifficulty::Training) CheckWarining();
}

// Praise at every eighth hit in a row, up to (not including) 8 x (notes / 10): 8 to 72 in a song
// of 100 notes, none in a song of fewer than 20.
void ScoreManager::ComboChange() {
    const int n = SongManager::Instance->count;
    for (int i = 1; i < n / 10; ++i)
        if (comboScore == 8 * i) Motivation(phase);
}

// The miss-ratio rule. The limits are fractions of every note judged so far, the misses only
// those since the start or the last resume. In single precision, as the limits are stored: 40
// notes give a lose limit of exactly 4.
void ScoreManager::CheckWarining() {
    const int32_t n = notesIndex;
    const int32_t m = warningIndex;
    warning = warningThreashold * static_cast<float>(n);
    failing = failingThreashold * static_cast<float>(n);
    lose = loseThreashold * static_cast<float>(n);
    if (n <= 30) return;
    // While the ratio stays high every judged note draws a fresh message.
    if (failing <= static_cast<float>(m)) {
        ShowWarningMeter(true);
        Motivation(static_cast<int32_t>(MotivationSystem::SongPhase::Failing));
    } else if (warning <= static_cast<float>(m)) {
        ShowWarningMeter(true);
        Motivation(static_cast<int32_t>(MotivationSystem::SongPhase::Loosing));
    } else {
        ShowWarningMeter(false);
    }
    if (lose <= static_cast<float>(m)) {
        ShowWarningMeter(false);
        // The song controller sees the flag and pauses the audio and the notes.
        GamePause::Pause(GamePause::Reason::Lost);
        if (loseGamePopup) loseGamePopup->SetActive(true);
    }
}

// An average over no hits is taken as 0: the song had no early (or no late) hit.
void ScoreManager::OnInacurate(double error) {
    inaccuracy.push_back(std::abs(error));
    (error < 0 ? backward : forward).push_back(error);
    inacurateScore = Mean(inaccuracy);
    Player& player = *Player::instance;
    backwardAve = Mean(backward);
    backwardCount = static_cast<int32_t>(backward.size());
    player.backwardAve = backwardAve;
    player.backwardCount = backwardCount;
    forwardAve = Mean(forward);
    player.forwardAve = forwardAve;
}
