#include <random>

#include "game/profile/player.h"
#include "game/scoring/score_manager.h"
#include "platform/arabic/shaper.h"

namespace {

std::mt19937& Draws() {
    static std::mt19937 draws{std::random_device{}()};
    return draws;
}

}  // namespace

// Shows a message for entry `index` (a SongPhase): happy songs read entries 0 to 4, every other
// mood 5 to 9. One of the entry's texts is drawn at random and written into all six message
// widgets. A message already on screen just changes its text. Egyptian Arabic talks to a man and
// to a woman in different words: a player who chose the female form reads the second database.
void ScoreManager::Motivation(int32_t index) {
    const bool female = Player::instance && !Player::instance->male && femaleMotivation;
    const MotivationDatabase* db = female ? femaleMotivation : maleMotivation;
    const int entry = level.mood == Menu::Mood::Happy ? index : index + 5;
    if (db && entry < db->motivationCount()) {
        const MotivationSystem::Motivation m = db->GetMotivation(entry);
        if (!m.Name.empty()) {
            std::uniform_int_distribution<size_t> pick(0, m.Name.size() - 1);
            const std::string shaped = platform::arabic::Fix(m.Name[pick(Draws())], true, true);
            for (auto* widget : {&motivationalText, &motivationalText0, &motivationalText1,
                                 &motivationalText2, &motivationalText3, &motivationalText4})
                if (*widget) (*widget)->text = shaped;
        }
    }
    if (motivationalTextObject) motivationalTextObject->SetActive(true);
}
