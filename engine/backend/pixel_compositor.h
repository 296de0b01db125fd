#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::backend {

// Pixels of a 32-bit ARGB picture (SDL_PIXELFORMAT_ARGB8888), rows `pitch` pixels apart.
struct ArgbPixels {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

// Draws straight into the software renderer's own picture: rectangles of a colour and tinted
// copies of pictures, blended over what is there. The arithmetic is that of SDL's software
// blitters for the same operations (a colour premultiplied by its alpha, then
// `src + (255 - srcA) * dst / 255` per channel; nearest-neighbour steps in 16.16 fixed point when
// a copy is scaled), so the frame is the same, but each row is one tight loop instead of SDL's
// generic per-pixel code: a translucent full-height lane or a tinted glow costs a tenth.
class PixelCompositor {
  public:
    void SetTarget(ArgbPixels target) { target_ = target; }
    // What may be drawn on (clipped to the picture).
    void SetClip(const SDL_Rect& clip);

    // A rectangle of one colour: copied when opaque, blended otherwise.
    void Fill(const SDL_Rect& rect, SDL_Color color);
    // The `src` rectangle of `picture` onto `dst`, each pixel's colour and alpha multiplied by
    // `tint`; blended over the target, or copied (`blend` false, an opaque picture).
    void Copy(const ArgbPixels& picture, const SDL_Rect& src, const SDL_Rect& dst, SDL_Color tint,
              bool blend);
    // The `src` rectangle of `picture` smoothly stretched onto dst, as SDL_SoftStretchLinear
    // stretches it, tinted and blended (or copied), a row at a time: no stretched copy is made.
    void CopySmooth(const ArgbPixels& picture, const SDL_Rect& src, const SDL_Rect& dst,
                    SDL_Color tint, bool blend);
    // The glow of `glowW` x `glowH` pixels (as MakeShapeSurface paints it), tinted and blended
    // onto dst, stretched where its size is not dst's (`smooth`: as SDL_SoftStretchLinear
    // stretches; else as Copy does), worked out row by row as it is drawn: the pixels of a copy
    // of that picture, without one.
    void Glow(const SDL_Rect& dst, int glowW, int glowH, bool smooth, SDL_Color tint);

  private:
    ArgbPixels target_;
    SDL_Rect clip_{};
    std::vector<uint32_t> row_, above_, below_;  // a glow's rows being drawn
};

}  // namespace engine::backend
