#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite.h"

// The catalogue's records live in the namespace `Menu` (`Menu::Game`, `Menu::LevelDifficulty`,
// `Menu::Mood`). A namespace and a class cannot share a name in one scope, so the song menu
// component is the class `Menu` inside the namespace `ui` (`ui::Menu`, game/ui/menu.h); code inside
// `ui` reaches the records as `::Menu::Game`. Nothing else in the game is named `Menu`.
namespace Menu {

enum class LevelDifficulty : int32_t {
    Training = 0,
    Easy = 1,
    Medium = 2,
    Hard = 3,
    VeryHard = 4,
    Insane = 5
};

enum class Mood : int32_t { Happy = 0, Sad = 1, Treason = 2, Hero = 3, Love = 4, Play = 5 };

// The member names as the catalogue export writes them ("VeryHard", "Treason"); an empty view for a
// value outside the enumeration.
std::string_view NameOf(LevelDifficulty difficulty);
std::string_view NameOf(Mood mood);
std::optional<LevelDifficulty> LevelDifficultyFromName(std::string_view name);
std::optional<Mood> MoodFromName(std::string_view name);
bool IsValid(LevelDifficulty difficulty);
bool IsValid(Mood mood);

// One catalogue entry. A plain value: reading an entry from the catalogue gives a copy.
struct Game {
    std::string slug;  // names the song's audio, chart and their downloaded copies
    std::string Name;  // display title, Arabic
    std::string Description;
    engine::SpritePtr Icon;  // the song's picture; every shipped entry has one
    float duration = 0;      // seconds, as shown on the intro panel
    float bpm = 0;
    bool isAd = false;  // a locked song opens by a rewarded advertisement
    bool isCoin = false;
    bool isGem = false;
    bool online = false;  // audio and chart come from the content server
    LevelDifficulty difficulty = LevelDifficulty::Training;
    Mood mood = Mood::Happy;
    std::vector<int32_t> artists;  // positions in the artists list
    std::vector<std::string> artistsSlugs;
};

}  // namespace Menu
