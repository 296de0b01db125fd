#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/blender.h"
#include "engine/backend/bloom_pass.h"
#include "engine/post_processing.h"

namespace engine::backend {

// Lays the halo of the bright parts of what has been drawn so far over the frame: in place on a
// software renderer's picture, or, on a window's renderer, read back and drawn added over it.
class GlowPainter {
  public:
    explicit GlowPainter(Blender& blender) : blender_(blender) {}
    ~GlowPainter();
    GlowPainter(const GlowPainter&) = delete;
    GlowPainter& operator=(const GlowPainter&) = delete;

    // `area`: the canvas on the target (pixels); `clip`: what the drawing goes on within.
    // `target`: the software renderer's picture, or null.
    void Draw(SDL_Surface* target, const SDL_Rect& area, const SDL_Rect& clip,
              const BloomSettings& bloom);

    // Bytes of a window's frame read back at a time.
    static constexpr size_t kReadBackBytes = 512u << 10;

  private:
    Blender& blender_;
    BloomPass pass_;
    std::vector<uint32_t> readBack_;  // a band of a window's frame
    SDL_Texture* glowTexture_ = nullptr;
    int glowW_ = 0, glowH_ = 0;
};

}  // namespace engine::backend
