#pragma once
// What the chart-making commands share: their song's slug and difficulty, and reading a song's
// files with a bound on their size.
#include <cstdint>
#include <optional>
#include <string>

#include "app/author/options.h"
#include "game/catalogue/game.h"

namespace author {

inline constexpr uintmax_t kMaxAudioBytes = 128u << 20;  // an hour of MP3 at 256 kbit/s is 115 MB

// The slug names the chart's file: lower-case letters, digits, '-' and '_' only, so that it can
// never lead the file out of the Levels folder.
bool IsSlug(const std::string& slug);

// The --difficulty and --slug of `options`; false, with the message printed for `command`, when
// either is not one.
bool ReadChartTarget(const Options& options, const char* command, Menu::LevelDifficulty* difficulty,
                     std::string* slug);

// The file's bytes, or nothing and a message when it cannot be read or is larger than `most`.
std::optional<std::string> ReadBounded(const std::string& path, uintmax_t most, std::string* error);

}  // namespace author
