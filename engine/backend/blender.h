#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/paint_element.h"
#include "engine/backend/pixel_compositor.h"
#include "engine/backend/texture_store.h"
#include "engine/math.h"

namespace engine::backend {

// Puts fills and copies on the target: on a software renderer drawing into a 32-bit (X)RGB
// picture, fills and upright copies are blended here, straight into its pixels (`own()`), and
// the rest by SDL; elsewhere all of it by SDL. What SDL has queued is drawn before anything is
// blended here, so the order of drawing holds.
class Blender {
  public:
    Blender(SDL_Renderer* renderer, TextureStore& textures, bool software, bool ownBlending);
    // The picture a software renderer now draws into (null where the renderer draws elsewhere).
    void SetTarget(SDL_Surface* target);
    bool own() const { return own_; }
    SDL_Renderer* renderer() const { return renderer_; }

    // Clears the whole target to black, before a frame.
    void Clear();
    // What may be drawn on now, by SDL and here alike; null: all of the target (SDL's only).
    void SetClip(const SDL_Rect* clip);
    // Before drawing on the target's pixels: what SDL still has queued is drawn first.
    void Flush();
    // SDL has drawing queued (for Flush).
    void MarkSdlPending() { sdlPending_ = true; }
    // Everything SDL was given, drawn now, pending or not.
    void FlushAll();

    // A colour over a rectangle (pixels), taken as SDL's software renderer takes it.
    void FillRect(const SDL_FRect& r, SDL_Color color);
    // An opaque colour over whole pixels.
    void FillOpaque(const SDL_Rect& r, SDL_Color color);
    // The texture's `src` rectangle onto `local` (pixels from the element's centre, y down).
    void Blit(SDL_Texture* texture, SDL_FRect src, SDL_FRect local, const Element& e,
              SDL_Color color);
    // The glow shape of glowW x glowH pixels over the upright element, painted straight onto the
    // target's pixels, stretched as a texture of that `smooth` scale mode would be; false where
    // it is not blended here (the caller draws it from a picture).
    bool PaintGlow(const Element& e, int glowW, int glowH, bool smooth, SDL_Color color);
    // The texture's `s` rectangle copied pixel for pixel onto `d`, tinted by an opaque colour.
    void CopyExact(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color color);
    // The part of the texture's `src` that a polygon (in the element's unit square) covers.
    void DrawPolygon(SDL_Texture* texture, SDL_FRect src, const std::vector<Vec2>& polygon,
                     const Element& e, SDL_Color color);
    // Triangles of the texture whose vertices carry their own colours.
    void DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                      const int* indices, int indexCount);

    uint64_t frame = 0;  // the frame being drawn: stretched copies drawn in it are kept

  private:
    // The texture's `s` rectangle onto the target's `d`, blended here; false where SDL must do it.
    bool OwnCopy(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color color);

    SDL_Renderer* renderer_;
    TextureStore& textures_;
    SDL_Surface* target_ = nullptr;
    bool software_;
    bool ownBlending_;
    bool own_ = false;
    bool sdlPending_ = false;  // SDL has drawing queued that is not yet on the target
    PixelCompositor compositor_;
};

}  // namespace engine::backend
