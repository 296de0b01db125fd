#include "engine/backend/glow_painter.h"

#include <algorithm>

namespace engine::backend {

GlowPainter::~GlowPainter() {
    if (glowTexture_) SDL_DestroyTexture(glowTexture_);
}

void GlowPainter::Draw(SDL_Surface* target, const SDL_Rect& area, const SDL_Rect& clip,
                       const BloomSettings& bloom) {
    SDL_Renderer* renderer = blender_.renderer();
    if (target && (target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                   target->format->format == SDL_PIXELFORMAT_RGB888)) {
        // The software renderer draws straight into the picture: the halo is added in place.
        blender_.FlushAll();
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        const int pitch = target->pitch / 4;
        uint32_t* at =
            static_cast<uint32_t*>(target->pixels) + static_cast<size_t>(area.y) * pitch + area.x;
        pass_.Glow(at, pitch, area.w, area.h, bloom.threshold, bloom.intensity);
        pass_.AddTo(at, pitch);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        return;
    }
    // A window's frame is read back, and its halo drawn added over it, stretched smoothly. It is
    // read a band of rows at a time: the whole frame would be held twice over (here, and by the
    // renderer while it turns the rows), 16 MB at 1080 x 1920.
    if (area.w <= 0 || area.h <= 0) return;
    const int bandRows = std::max(1, static_cast<int>(kReadBackBytes / (area.w * 4u)));
    readBack_.resize(static_cast<size_t>(area.w) * std::min(bandRows, area.h));
    pass_.Begin(area.w, area.h, bloom.threshold, bloom.intensity);
    for (int top = 0; top < area.h; top += bandRows) {
        const SDL_Rect band{area.x, area.y + top, area.w, std::min(bandRows, area.h - top)};
        if (SDL_RenderReadPixels(renderer, &band, SDL_PIXELFORMAT_ARGB8888, readBack_.data(),
                                 area.w * 4) != 0)
            return;
        pass_.AddRows(readBack_.data(), area.w, top, band.h);
    }
    pass_.Finish();
    if (!pass_.any()) return;
    if (!glowTexture_ || glowW_ != pass_.glowWidth() || glowH_ != pass_.glowHeight()) {
        if (glowTexture_) SDL_DestroyTexture(glowTexture_);
        glowW_ = pass_.glowWidth();
        glowH_ = pass_.glowHeight();
        glowTexture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, glowW_, glowH_);
        if (!glowTexture_) return;
        SDL_SetTextureBlendMode(glowTexture_, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(glowTexture_, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(glowTexture_, nullptr, pass_.glow().data(), glowW_ * 4);
    // The halo's last column and row may reach past the frame: only the part over it is drawn.
    const float f = static_cast<float>(pass_.factor());
    const SDL_Rect src{0, 0, glowW_, glowH_};
    const SDL_FRect dst{static_cast<float>(area.x), static_cast<float>(area.y), glowW_ * f,
                        glowH_ * f};
    SDL_RenderSetClipRect(renderer, &area);
    SDL_RenderCopyF(renderer, glowTexture_, &src, &dst);
    blender_.MarkSdlPending();
    SDL_RenderSetClipRect(renderer, &clip);
}

}  // namespace engine::backend
