#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/catalogue/game.h"

namespace MotivationSystem {

// The thirds of a song, then the two warning levels of the miss-ratio rule. The values are the
// entry indices the score keeper asks the message database for.
enum class SongPhase : int32_t { Start = 0, Middle = 1, End = 2, Loosing = 3, Failing = 4 };

// One set of interchangeable messages. `mood` and `phase` describe the entry for whoever writes
// the texts; the choice of an entry goes by its position alone.
struct Motivation {
    Menu::Mood mood = Menu::Mood::Happy;
    SongPhase phase = SongPhase::Start;
    std::vector<std::string> Name;  // the message texts, Arabic, in reading order
    std::vector<engine::Color> colors;
};

}  // namespace MotivationSystem

// The messages flashed over the lanes: ten entries, 0 to 4 for happy songs and 5 to 9 for every
// other mood, each group in the order Start, Middle, End, Loosing, Failing.
class MotivationDatabase {
  public:
    std::vector<MotivationSystem::Motivation> motivation;

    int motivationCount() const { return static_cast<int>(motivation.size()); }
    // A copy of entry `index`, which must lie in 0 .. motivationCount() - 1.
    MotivationSystem::Motivation GetMotivation(int index) const {
        return motivation[static_cast<size_t>(index)];
    }
};
