#pragma once
#include <SDL.h>

#include "engine/sprite.h"

namespace engine::backend {

// White pictures of the built-in shapes, drawn once with soft edges; colours tint them.
// A rounded rectangle is drawn in nine slices so its corners stay round at any size.
inline constexpr int kShapeSize = 256;
inline constexpr int kRoundedCornerPixels = 96;  // of the rounded rectangle's picture

// A new surface (the caller frees it), or null for Shape::Picture.
SDL_Surface* MakeShapeSurface(Sprite::Shape shape);

}  // namespace engine::backend
