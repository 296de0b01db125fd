#pragma once
#include <string>
#include <vector>

#include "game/progression/quest.h"

// The quest table and the secret words, one word a week from machineStartDateTaime on.
class QuestsDatabase {
  public:
    std::string machineStartDateTaime;  // date-time string: week 0 of the secret words begins
    std::vector<QuestsSystem::SecretWord> secretWords;  // the word of week 0 first
    std::vector<QuestsSystem::Quest> quests;

    int secretWordsCount() const { return static_cast<int>(secretWords.size()); }
    int questsCount() const { return static_cast<int>(quests.size()); }
    // A copy of quest `index`, which must lie in 0 .. questsCount() - 1.
    QuestsSystem::Quest GetQuest(int index) const { return quests[static_cast<size_t>(index)]; }
};
