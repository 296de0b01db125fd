/*
 * Gathers the state of the current play into one JSON text, reading the song controller, the score
 * keeper and the player profile through their global pointers. The three are looked up separately,
 * so one being null does not keep the others out of the report.
 */
#include "game/play/play_report.h"

#include <nlohmann/json.hpp>

#include "engine/scene_manager.h"
#include "game/play/score_keeper.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/player_data.h"
#include "game/profile/player_data_json.h"

bool SongLost() {
    const ScoreKeeper* keeper = ScoreKeeper::current.get();
    return keeper && keeper->Figures().lost;
}

std::string PlayReportJson() {
    nlohmann::ordered_json report;
    report["scene"] = engine::SceneManager::GetActiveSceneName();
    const SongManager* song = SongManager::Instance;
    if (song)
        report["song"] = {{"levelId", song->levelId}, {"slug", song->slug}, {"count", song->count}};
    else
        report["song"] = nullptr;
    if (const ScoreKeeper* keeper = ScoreKeeper::current.get()) {
        const ScoreKeeper::Tally s = keeper->Figures();
        report["score"] = {
            {"totalHits", s.totalHits},           {"totalMiss", s.totalMiss},
            {"bestComboScore", s.bestComboScore}, {"inacurateScore", s.inacurateScore},
            {"starsNumber", s.starsNumber},       {"coinsCollected", s.coinsCollected},
            {"notesIndex", s.notesIndex}};
    } else
        report["score"] = nullptr;
    // With no song controller or no score keeper the matching flag is false, not null.
    report["ended"] = song && song->ended;
    report["lost"] = SongLost();
    // The saved form is text, so it is parsed back to nest as an object rather than a quoted
    // string.
    if (const Player* p = Player::instance.get())
        report["profile"] = nlohmann::ordered_json::parse(PlayerDataToJson(PlayerData(*p)));
    else
        report["profile"] = nullptr;
    return report.dump();
}
