#pragma once
#include <string>

#include "game/profile/player_data.h"

// A saved record as JSON, every field by its name in the file's order, for people and tools
// (`zarvello-author save show`, the run report). Texts that are empty are null, as in the file;
// a NaN or an infinity is the text "NaN", "Infinity" or "-Infinity".
// `indent` < 0 writes it compactly.
std::string PlayerDataToJson(const PlayerData& data, int indent = -1);
