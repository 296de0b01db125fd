#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/player_data.h"

// The save file's encoding: one PlayerData serialised as .NET's BinaryFormatter does it (a
// header, the library, the class with its member names and types in field order, the values,
// the three arrays as array records, the end).
namespace player_data_file {

// `libraryName` is the assembly the class is said to come from (the setting save.libraryName).
std::string Encode(const PlayerData& data, const std::string& libraryName);

// Reads any such stream, whatever its library name and however .NET laid it out. Nothing, with
// a message, when it is not a stream, its root is not a PlayerData, a member is missing or of
// another type, or an array is shorter than 8, 8 and 20 entries.
std::optional<PlayerData> Decode(std::string_view bytes, std::string* error);

}  // namespace player_data_file
