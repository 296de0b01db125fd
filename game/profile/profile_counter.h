#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Adds to one of the profile's counters (coins, gems, lives, games without advertisements, the
// statistics), or takes away with a negative amount. Every part of the game that adds to one
// goes through here: a veteran's counter stops at the largest int32 instead of wrapping round to
// a negative balance, and none goes below the smallest.
inline void AddToCounter(int32_t& counter, int32_t amount) {
    const int64_t sum = int64_t{counter} + amount;  // two int32 always fit
    counter = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
}
