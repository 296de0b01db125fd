#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/backend/pixel_compositor.h"

namespace engine::backend {

// The painter's textures, made from surfaces. Where the painter blends pictures itself (the
// software renderer drawing into a 32-bit picture) a texture keeps its pixels, and the renderer's
// own copy of them is made only when SDL first has to draw it (turned, or along a polygon).
class TextureStore {
  public:
    // `keepPixels`: the painter blends pictures itself and needs their pixels.
    TextureStore(SDL_Renderer* renderer, bool keepPixels);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // A texture made from `surface`, whose pixels are kept (as 32-bit ARGB) where this painter
    // blends them itself. Frees the surface.
    SDL_Texture* Make(SDL_Surface* surface);
    // The texture SDL draws for `texture`: itself, or the one made on first use for a stand-in.
    SDL_Texture* Real(SDL_Texture* texture);
    void Size(SDL_Texture* texture, int& w, int& h) const;  // pixels of the picture
    // The kept pixels of a texture (32-bit ARGB), or null where SDL holds them alone.
    const SDL_Surface* Pixels(SDL_Texture* texture) const;
    void Destroy(SDL_Texture* texture);

    // A picture without a transparent pixel: drawn at full alpha, it is copied, not blended.
    void MarkOpaque(SDL_Texture* texture) { opaque_.insert(texture); }
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.count(texture) != 0; }

    // Frames in a row a picture is drawn stretched to one size before a copy of it at that size
    // is kept: a text or a lane's mark that swells in a tween passes through a new size every
    // frame or two, and is stretched as it is drawn instead.
    static constexpr int kSettledStretchFrames = 3;
    // Stretched sizes from which a copy is kept at once: stretching as it is drawn costs what
    // SDL's own stretch does (2.6 ms against 2.3 for a 540 x 960 stage at 1080 x 1920), every
    // frame, where a kept copy is only copied; the pictures that change size every frame are
    // small.
    static constexpr long kMostStretchedAsDrawnPixels = 1 << 18;

    // `picture` (the texture's pixels): its `s` rectangle smoothly stretched to w x h pixels, as
    // SDL's renderer stretches it, kept while it is drawn every frame. False, for a copy of up to
    // kMostStretchedAsDrawnPixels, until it has been drawn so for kSettledStretchFrames frames in
    // a row (or when it cannot be made).
    bool Stretched(SDL_Texture* texture, const SDL_Rect& s, int w, int h, uint64_t frame,
                   ArgbPixels& picture);
    // Drops the stretched copies, and the sizes counted towards one, not drawn in `frame`.
    void ForgetStretched(uint64_t frame);

  private:
    SDL_Renderer* renderer_;
    bool keepPixels_;
    std::unordered_map<SDL_Texture*, SDL_Surface*> sources_;  // pixels of textures, as ARGB
    std::unordered_map<SDL_Texture*, SDL_Texture*> made_;  // stand-ins, and what SDL draws for them
    std::set<SDL_Texture*> opaque_;                        // pictures without a transparent pixel
    struct CachedStretch {
        SDL_Surface* surface = nullptr;  // null while the size is not settled
        uint64_t lastUsed = 0;           // frame
        int frames = 0;                  // in a row, drawn at this size
    };
    std::map<std::tuple<SDL_Texture*, int, int, int, int, int, int>, CachedStretch>
        stretched_;  // texture, source rectangle, size
};

}  // namespace engine::backend
