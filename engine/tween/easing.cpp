/*
 * Turns a linear progress into an eased one without keeping any state between calls. Evaluate
 * sends the punch to its own function, settles progress at or beyond either end, and then picks a
 * formula by curve. The three bounce curves share one set of parabolas, mirrored or halved as
 * needed, while the punch interpolates a table of keys. Back, elastic and punch curves leave the
 * range 0..1 on their way, so callers must cope with such values.
 */
#include "engine/tween/easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: InBack dips to about -0.1 near t = 0.42 before it rises.
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, each shifted so that neighbours meet at 1, where the ball
// touches the target. For t = 0.5 the second applies: t becomes about -0.045, and the result is
// 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The punch: a quick swing to the target, then smaller swings back and forth around the start.
// Keys of a smooth curve through (time, value), evaluated with Catmull-Rom tangents.
constexpr float kPunch[][2] = {{0, 0},
                               {0.112586f, 0.9976035f},
                               {0.3120486f, -0.1720615f},
                               {0.4316337f, 0.07030682f},
                               {0.5524869f, -0.03141804f},
                               {0.6549395f, 0.003909959f},
                               {0.770987f, -0.009817753f},
                               {0.8838775f, 0.001939224f},
                               {1, 0}};

// Finds the two keys around t and joins them with a cubic Hermite piece. Both ends return 0,
// matching the first and last key.
float Punch(float t) {
    constexpr int n = sizeof kPunch / sizeof kPunch[0];
    if (t <= 0) return 0;
    if (t >= 1) return 0;
    // The search stops at n - 2 at the latest, so key i + 1 exists.
    int i = 0;
    while (i < n - 2 && t > kPunch[i + 1][0]) ++i;
    // The tangent at a key is the slope between its two neighbours, so adjoining pieces meet
    // without a kink. At key 1 it is -0.172 / 0.312, about -0.55. The end keys lack a neighbour
    // and lie flat.
    auto slope = [&](int k) {
        if (k == 0 || k == n - 1) return 0.0f;
        return (kPunch[k + 1][1] - kPunch[k - 1][1]) / (kPunch[k + 1][0] - kPunch[k - 1][0]);
    };
    const float x0 = kPunch[i][0], x1 = kPunch[i + 1][0], y0 = kPunch[i][1], y1 = kPunch[i + 1][1];
    const float h = x1 - x0, s = (t - x0) / h;
    const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    // The slopes are per unit of t but s runs 0..1 within the piece, hence the factor h on both
    // tangent terms.
    return h00 * y0 + h10 * h * slope(i) + h01 * y1 + h11 * h * slope(i + 1);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // Must come before the end checks, which would return 1 for a finished punch instead of 0.
    if (ease == Ease::Punch) return Punch(t);
    // The end checks also make the ends exact: the InExpo formula alone gives 2^-10, about 0.001,
    // at t = 0. They keep the circle formulas from taking the root of a negative number.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Like the other InOut curves, two mirrored halves that meet at 0.5: t = 0.25 gives
            // 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * std::pow(t, 4.0f) : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1 + (kBack + 1) * std::pow(t - 1, 3.0f) + kBack * std::pow(t - 1, 2.0f);
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        // The sine repeats every 0.3 of t. The 10.75 puts it at -1 when t = 1, so the curve lands
        // on 1.
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            // A shorter wave, one swing per 0.225 of t. At t = 0.5 the sine is -1, and both halves
            // give 0.5.
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // Already answered at the top; listed so that the switch names every curve.
        case Ease::Punch:
            break;
    }
    return t;
}

}  // namespace engine
