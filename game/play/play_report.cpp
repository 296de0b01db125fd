#include "game/play/play_report.h"

#include <nlohmann/json.hpp>

#include "engine/scene_manager.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_data.h"
#include "game/profile/player_data_json.h"
#include "game/scoring/score_manager.h"

bool SongLost() {
    const ScoreManager* s = ScoreManager::Instance.get();
    return s && s->loseGamePopup && s->loseGamePopup->activeInHierarchy();
}

std::string PlayReportJson() {
    nlohmann::ordered_json report;
    report["scene"] = engine::SceneManager::GetActiveSceneName();
    const SongManager* song = SongManager::Instance;
    if (song)
        report["song"] = {{"levelId", song->levelId}, {"slug", song->slug}, {"count", song->count}};
    else
        report["song"] = nullptr;
    if (const ScoreManager* s = ScoreManager::Instance.get())
        report["score"] = {
            {"totalHits", s->totalHits},           {"totalMiss", ScoreManager::totalMiss},
            {"bestComboScore", s->bestComboScore}, {"inacurateScore", s->inacurateScore},
            {"starsNumber", s->starsNumber},       {"coinsCollected", s->coinsCollected},
            {"notesIndex", s->notesIndex}};
    else
        report["score"] = nullptr;
    report["ended"] = song && song->ended;
    report["lost"] = SongLost();
    if (const Player* p = Player::instance.get())
        report["profile"] = nlohmann::ordered_json::parse(PlayerDataToJson(PlayerData(*p)));
    else
        report["profile"] = nullptr;
    return report.dump();
}
