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
class ShapePainter {
  public:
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
    // Drops the exact shapes left undrawn for a while.
    void ForgetUnused();

  private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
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
};

}  // namespace engine::backend
