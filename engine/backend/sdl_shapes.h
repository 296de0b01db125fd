#pragma once
#include <SDL.h>

#include "engine/sprite.h"

namespace engine::backend {

// White pictures of the built-in shapes with soft edges; colours tint them. The GPU draws them
// from one picture of kShapeSize pixels, scaled (a rounded rectangle in nine slices, so its
// corners stay round at any size); the software renderer has them painted at the exact size they
// are drawn, which is sharper there and spares it the costly scaling.
inline constexpr int kShapeSize = 256;
inline constexpr int kRoundedCornerPixels = 96;  // of the rounded rectangle's kShapeSize picture

// A new 32-bit ARGB surface of width x height pixels (the caller frees it), or null for
// Shape::Picture.
// `cornerPixels` is the rounded rectangle's corner radius.
SDL_Surface* MakeShapeSurface(Sprite::Shape shape, int width = kShapeSize, int height = kShapeSize,
                              float cornerPixels = kRoundedCornerPixels);

}  // namespace engine::backend
