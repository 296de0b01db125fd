/*
 * Turns a fill setting into the outline of the visible part of a unit square centred on zero.
 * FillPolygon clamps the amount, answers straight fills and a full turn with four corners, and
 * leaves a partial turn to Radial, which places its edge points through OnEdge. No state is kept
 * between calls.
 */
#include "engine/backend/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::backend {
namespace {

// Where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the square.
Vec2 OnEdge(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The larger component reaches 0.5 first and sets the length: at 45 degrees t is about 0.707,
    // giving (0.5, 0.5).
    const double t = 0.5 / std::max(std::fabs(c), std::fabs(s));
    return {static_cast<float>(c * t), static_cast<float>(s * t)};
}

std::vector<Vec2> Radial(float amount, int origin, bool clockwise) {
    constexpr double kPi = std::numbers::pi;
    // Fill origins: 0 bottom, 1 right, 2 top, 3 left.
    const double start = (-0.5 + 0.5 * std::clamp(origin, 0, 3)) * kPi;
    const double sweep = 2 * kPi * amount * (clockwise ? -1 : 1);
    std::vector<Vec2> points{{0, 0}, OnEdge(start)};
    // Corners sit at odd multiples of 45 degrees; every one the sweep passes is a point of the
    // edge.
    const double quarter = kPi / 2;
    const double step = clockwise ? -quarter : quarter;
    // From the bottom (-90 degrees) the first corner is -45 counter-clockwise, -135 clockwise. A
    // counter-clockwise amount of 0.25 ends at 0, so only -45 is added.
    double corner =
        (std::floor((start - kPi / 4) / quarter) + (clockwise ? 0 : 1)) * quarter + kPi / 4;
    if (!clockwise && corner <= start + 1e-9) corner += quarter;
    if (clockwise && corner >= start - 1e-9) corner -= quarter;
    const double end = start + sweep;
    for (; clockwise ? corner > end : corner < end; corner += step)
        points.push_back(OnEdge(corner));
    points.push_back(OnEdge(end));
    return points;
}

}  // namespace

std::vector<Vec2> FillPolygon(Image::FillMethod method, float amount, int origin, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    switch (method) {
        case Image::FillMethod::Horizontal: {
            // Origin 1 fills from the right: 0.25 spans 0.25 to 0.5.
            const float x0 = origin == 1 ? 0.5f - amount : -0.5f;
            const float x1 = x0 + amount;
            return {{x0, -0.5f}, {x1, -0.5f}, {x1, 0.5f}, {x0, 0.5f}};
        }
        case Image::FillMethod::Vertical: {
            const float y0 = origin == 1 ? 0.5f - amount : -0.5f;
            const float y1 = y0 + amount;
            return {{-0.5f, y0}, {0.5f, y0}, {0.5f, y1}, {-0.5f, y1}};
        }
        case Image::FillMethod::Radial360:
            // A full turn ends where it began, so no centre point is needed.
            if (amount >= 1) return {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            return Radial(amount, origin, clockwise);
    }
    return {};
}

}  // namespace engine::backend
