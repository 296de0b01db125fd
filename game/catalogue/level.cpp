#include "game/catalogue/level.h"

#include "engine/json/json_utility.h"

std::string WriteLevelJson(const Level& level) { return engine::json::ToJson(level); }

bool ReadLevelJson(std::string_view text, Level& out, std::string* error) {
    Level level;
    std::string message;
    if (!engine::json::FromJson(text, level, &message)) {
        if (error) *error = "chart: " + message;
        return false;
    }
    // Every reader walks the three lists by one index; lists of unequal length would send it past
    // the end of the shorter ones.
    const size_t n = level.noteNumbers.size();
    if (level.timeStamps.size() != n || level.lengths.size() != n) {
        if (error)
            *error = "chart \"" + level.slug +
                     "\": noteNumbers, timeStamps and lengths differ in length (" +
                     std::to_string(n) + ", " + std::to_string(level.timeStamps.size()) + ", " +
                     std::to_string(level.lengths.size()) + ")";
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        if (level.noteNumbers[i] < 0 || level.noteNumbers[i] > 127) {
            if (error)
                *error = "chart \"" + level.slug + "\": noteNumbers[" + std::to_string(i) +
                         "] is " + std::to_string(level.noteNumbers[i]) +
                         ", not a note number 0-127";
            return false;
        }
    out = std::move(level);
    return true;
}
