/*
 * Sets the fill of one chart bar once, on waking, from the profile's game histories. The fill is 1
 * minus half of the game's value divided by the mean over the games played, so a value near zero
 * almost fills the image and twice the mean gives 0. Larger values give a negative result, which
 * is not clamped here.
 */
#include "game/progression/chart_bar.h"

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "game/profile/player.h"

namespace {

// The accuracy history marks which games were played, in both charts.
int GamesPlayed(const std::array<double, 8>& accuracyGame) {
    int n = 0;
    for (double v : accuracyGame) n += v != 0;
    return n;
}

}  // namespace

std::optional<float> ChartBar::AccuracyFill(const std::array<double, 8>& accuracyGame,
                                            int dayIndex) {
    if (dayIndex < 0 || dayIndex >= 8) return std::nullopt;
    const double v = accuracyGame[static_cast<size_t>(dayIndex)];
    const int n = GamesPlayed(accuracyGame);
    if (v == 0 || n == 0) return std::nullopt;
    double sum = 0;
    for (double entry : accuracyGame) sum += entry * 100;
    // Unplayed games add nothing to the sum and are not counted in n. With 0.04 and 0.08 played,
    // the mean is 12 / 2 = 6, so 0.04 fills 1 - 2 / 6, about 0.67, and 0.08 about 0.33.
    const double mean = sum / n;
    return static_cast<float>(1 - (v * 100 * 0.5) / mean);
}

std::optional<float> ChartBar::ComboFill(const std::array<int32_t, 8>& scoreGame,
                                         const std::array<double, 8>& accuracyGame, int dayIndex) {
    if (dayIndex < 0 || dayIndex >= 8) return std::nullopt;
    const int32_t v = scoreGame[static_cast<size_t>(dayIndex)];
    // A played game with a score of 0 still lowers the mean: scores of 30 and 0 give 15, and the
    // fill for 30 is 1 - 15 / 15 = 0.
    const int n = GamesPlayed(accuracyGame);
    if (v == 0 || n == 0) return std::nullopt;
    float sum = 0;
    for (int32_t entry : scoreGame) sum += static_cast<float>(entry);
    const float mean = sum / static_cast<float>(n);
    if (mean <= 0) return std::nullopt;
    return 1 - (static_cast<float>(v) * 0.5f) / mean;
}

void ChartBar::Awake() {
    Player* p = Player::instance.get();
    if (!p) return;
    auto* image = GetComponent<engine::Image>();
    const std::optional<float> fill = checkForAcuracy
                                          ? AccuracyFill(p->accuracyGame, dayIndex)
                                          : ComboFill(p->scoreGame, p->accuracyGame, dayIndex);
    // For a game that was not played, the image keeps the fill it already had.
    if (image && fill) image->fillAmount = *fill;
    _all = p->all;
}
