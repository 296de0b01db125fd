#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/ui/image.h"

namespace engine::backend {

// The part of an image's rectangle that its fill shows, as a polygon in the rectangle's own unit
// square (x right, y up, both -0.5..0.5). The polygon is drawn as a fan from its first point: a
// rectangle for the horizontal and vertical fills, and for the radial fill the centre followed by
// the points where the sweep meets the rectangle's edges (its corners included), so the fill
// clips the picture, as a clock hand sweeping over it would, rather than cutting a circle.
// Empty when nothing shows.
std::vector<Vec2> FillPolygon(Image::FillMethod method, float amount, int origin, bool clockwise);

}  // namespace engine::backend
