#pragma once
#include "game/scoring/motivation_database.h"

// The game's own messages in Egyptian Arabic, laid out as the score keeper reads them: entries
// 0 to 4 for happy songs and 5 to 9 for every other mood, each group praise for the song's three
// thirds, then a warning and a sharper one. One database speaks to a player, the other to a
// player who chose the female form in the tutorial.
const MotivationDatabase& MaleMotivationDatabase();
const MotivationDatabase& FemaleMotivationDatabase();
