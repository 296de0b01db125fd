#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/component.h"

// One bar of the charts of the last eight games, on the bar's image. A game at the average of the
// games played fills half of it; the accuracy bar grows with a smaller timing error, the combo
// bar's image is laid over a full bar and shrinks as the combo grows, so both bars stand taller
// for a better game.
class ChartBar : public engine::Component {
  public:
    int32_t dayIndex = 0;          // which of the eight games, oldest first
    bool checkForAcuracy = false;  // the accuracy chart; else the combo chart
    int32_t _all = 0;              // the profile's notes played; kept, not read

    void Awake() override;

    // The fill for game `dayIndex`, or nothing when that game was not played.
    static std::optional<float> AccuracyFill(const std::array<double, 8>& accuracyGame,
                                             int dayIndex);
    static std::optional<float> ComboFill(const std::array<int32_t, 8>& scoreGame,
                                          const std::array<double, 8>& accuracyGame, int dayIndex);
};
