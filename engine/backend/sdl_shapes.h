#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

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

// The rows of the glow's picture of width x height pixels, worked out one at a time for the
// columns [from, to): the very pixels MakeShapeSurface(Shape::Glow, width, height) holds. A glow
// is painted straight onto the frame from them, with no picture kept: a stage glow that swells
// with the music has a new size every frame, and at 1080 x 1920 ten megabytes of pixels.
class GlowRows {
  public:
    GlowRows(int width, int height, int from, int to);
    // Row `y`'s pixels (white, 32-bit ARGB) into out[0 .. to - from); false, and nothing written,
    // for a row wholly transparent.
    bool Row(int y, uint32_t* out) const;

  private:
    int width_, height_;
    std::vector<float> across_;  // per column: its squared distance from the middle, in radii
};

}  // namespace engine::backend
