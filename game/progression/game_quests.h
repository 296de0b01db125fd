#pragma once
#include <memory>

#include "game/progression/quests_database.h"

// The game's own quest table and a year of weekly secret words, from Monday 30 November 2026.
// Secret-word quests come first in the table, so the quests panel (which shows the first four
// open quests) always has room for the word of the week.
std::shared_ptr<const QuestsDatabase> GameQuestsDatabase();
