#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/backend/blender.h"
#include "engine/backend/paint_element.h"
#include "engine/backend/texture_store.h"
#include "engine/sprite.h"

namespace engine::backend {

// The built-in shapes' textures and the drawing of rounded rectangles. The GPU draws each shape
// from one common picture, scaled (a rounded rectangle in nine slices); the software renderer
// has them painted at the size they are drawn.
//
// The shapes painted at their size are kept in bytes, not in numbers: what the frame being drawn
// uses is always kept, and of the rest the most recently drawn, up to kSpareShapeBytes. A size
// drawn for less than kSettledFrames (a panel growing in a tween passes through a new size every
// frame or two) is dropped once a frame goes by without it: a tween leaves no texture per size
// behind it.
class ShapePainter {
  public:
    // Shapes not drawn in the last frame are kept up to this many bytes of pixels, a whole
    // 1080 x 1920 screen of them (7.9 MiB): panels that come and go (a popup, a row scrolled
    // back) are not painted again. At that size the intro, the menu and a song hold 17, 30 and
    // 36 to 45 MiB of shapes, spare included: most of it is what their frames draw.
    static constexpr size_t kSpareShapeBytes = 8u << 20;
    // Frames a size is drawn before it counts as settled: a quarter of a second.
    static constexpr int kSettledFrames = 15;

    ShapePainter(TextureStore& textures, Blender& blender, bool software);
    ~ShapePainter();
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    void BeginFrame(uint64_t frame, float pixelsPerCanvasUnit);
    // The shape's common picture.
    SDL_Texture* Shared(Sprite::Shape shape);
    // The shape painted at the element's own size (software renderer).
    SDL_Texture* Exact(Sprite::Shape shape, const Element& e);
    void DrawRoundedRect(const Element& e, SDL_Color color);
    // A glow in software, painted straight onto the frame as its picture at its size would be
    // drawn (see Exact), with no picture kept, until its size has been drawn for kSettledFrames:
    // false where it is drawn from its picture (settled, or turned).
    bool DrawGlow(const Element& e, SDL_Color color);
    // Drops the exact shapes that fall outside the cache's budget.
    void ForgetUnused();
    // Bytes of pixels held by the shapes painted at their size, and by those not drawn in the
    // frame drawn last.
    size_t cachedBytes() const { return cachedBytes_; }
    size_t spareBytes() const;

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;  // of its pixels
        int framesDrawn = 0;
        uint64_t lastUsed = 0;  // frame
    };
    // An opaque upright rounded rectangle in software: its rim blended from the exact shape, its
    // inside filled. False where that would not give the same pixels as blending it whole.
    bool DrawOpaqueRoundedRect(SDL_Texture* exact, int tw, int th, const Element& e,
                               SDL_Color color);
    float CornerRadius(const Element& e) const;  // pixels, of a rounded rectangle

    TextureStore& textures_;
    Blender& blender_;
    bool software_;
    uint64_t frame_ = 0;
    float pixelsPerCanvasUnit_ = 1;
    std::map<Sprite::Shape, SDL_Texture*> shapes_;
    std::map<std::tuple<int, int, int, int>, CachedTexture>
        exactShapes_;  // shape, width, height, corner
    size_t cachedBytes_ = 0;
};

}  // namespace engine::backend
