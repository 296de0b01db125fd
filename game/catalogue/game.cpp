/*
 * Translates the two catalogue enumerations to names and back through one table each, where an
 * enumerator's number is its position. Lookup and Find are the two directions, and the public
 * functions choose the table for them.
 */
#include "game/catalogue/game.h"

#include <array>

namespace Menu {

namespace {
// VeryHard is 4 and so reads the fifth name. A new enumerator needs its name at the same position,
// and the size 6 here and in Lookup must grow with it.
constexpr std::array<std::string_view, 6> kDifficultyNames = {"Training", "Easy",     "Medium",
                                                              "Hard",     "VeryHard", "Insane"};
constexpr std::array<std::string_view, 6> kMoodNames = {"Happy", "Sad",  "Treason",
                                                        "Hero",  "Love", "Play"};

template <class E>
std::string_view Lookup(const std::array<std::string_view, 6>& names, E value) {
    // The signed cast lets a negative value fail the range check instead of becoming a huge index.
    const auto i = static_cast<int32_t>(value);
    return i >= 0 && i < 6 ? names[i] : std::string_view{};
}

template <class E>
std::optional<E> Find(const std::array<std::string_view, 6>& names, std::string_view name) {
    // The match is exact, so "easy" finds nothing.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}
}  // namespace

std::string_view NameOf(LevelDifficulty difficulty) { return Lookup(kDifficultyNames, difficulty); }
std::string_view NameOf(Mood mood) { return Lookup(kMoodNames, mood); }
std::optional<LevelDifficulty> LevelDifficultyFromName(std::string_view name) {
    return Find<LevelDifficulty>(kDifficultyNames, name);
}
std::optional<Mood> MoodFromName(std::string_view name) { return Find<Mood>(kMoodNames, name); }
// This works because no name in the tables is empty.
bool IsValid(LevelDifficulty difficulty) { return !NameOf(difficulty).empty(); }
bool IsValid(Mood mood) { return !NameOf(mood).empty(); }

}  // namespace Menu
