#pragma once
#include <array>
#include <cstdint>

// The note numbers our charts are written with. The lanes of the game scene take these as their
// note and coin numbers, lane 1 (left) to lane 4 (right), so the charts and the scene must agree.
namespace chart_notes {

inline constexpr int32_t kCountdown = 60;  // at its time the next countdown text is shown
inline constexpr std::array<int32_t, 4> kLaneNotes = {65, 67, 69, 71};
inline constexpr std::array<int32_t, 4> kLaneCoins = {64, 66, 68, 70};

inline constexpr bool IsPlayable(int32_t noteNumber) {
    for (int32_t n : kLaneNotes)
        if (n == noteNumber) return true;
    return false;
}

}  // namespace chart_notes
