/*
 * Each drawing call takes one of two routes: straight into the target's pixels through
 * compositor_, or through SDL's renderer. SetTarget picks the route for the picture by setting
 * own_, and Clear then hands that picture to the compositor, so it has to run before anything is
 * blended here. Blit and CopyExact try OwnCopy first and fall back to SDL when it declines, while
 * polygons and geometry go to SDL either way. Because SDL queues its work, sdlPending_ records
 * what it still owes, and Flush settles that before pixels are written directly.
 */
#include "engine/backend/blender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::backend {
namespace {
// A picture of 32-bit pixels with the colour bytes where ARGB has them (the alpha byte of a
// window's XRGB picture is not shown).
bool ArgbLike(const SDL_Surface* s) {
    return s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                 s->format->format == SDL_PIXELFORMAT_RGB888);
}
}  // namespace

Blender::Blender(SDL_Renderer* renderer, TextureStore& textures, bool software, bool ownBlending)
    : renderer_(renderer), textures_(textures), software_(software), ownBlending_(ownBlending) {}

void Blender::SetTarget(SDL_Surface* target) {
    target_ = target;
    // The order of the tests matters: ArgbLike turns away a null target before SDL_MUSTLOCK reads
    // it. A surface that needs locking is left to SDL, since nothing here locks it before writing.
    own_ = ownBlending_ && software_ && ArgbLike(target_) && !SDL_MUSTLOCK(target_);
}

void Blender::Clear() {
    if (own_) {
        Flush();
        // The pitch is in bytes and the compositor counts 32-bit pixels, so a pitch of 3200
        // becomes a row of 800.
        compositor_.SetTarget(
            {static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, target_->w, target_->h});
        compositor_.SetClip({0, 0, target_->w, target_->h});
        compositor_.Fill({0, 0, target_->w, target_->h}, {0, 0, 0, 255});
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void Blender::SetClip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(renderer_, clip);
    if (clip) compositor_.SetClip(*clip);
}

void Blender::Flush() {
    // The flag spares an SDL flush before each fill or copy when nothing is queued. Code that
    // draws through renderer() itself has to call MarkSdlPending, or its drawing may land on top
    // of later pixels.
    if (!sdlPending_) return;
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

void Blender::FlushAll() {
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

void Blender::FillRect(const SDL_FRect& r, SDL_Color color) {
    if (own_) {
        // Whole pixels as SDL's software renderer takes them: corner and size truncated.
        Flush();
        // A rectangle at x 10.9 with width 0.4 fills column 10: the corner is cut to 10 and the
        // width raised from 0 to 1.
        compositor_.Fill({static_cast<int>(r.x), static_cast<int>(r.y),
                          std::max(1, static_cast<int>(r.w)), std::max(1, static_cast<int>(r.h))},
                         color);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void Blender::FillOpaque(const SDL_Rect& r, SDL_Color color) {
    if (own_) {
        Flush();
        compositor_.Fill(r, {color.r, color.g, color.b, 255});
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
    SDL_RenderFillRect(renderer_, &r);
}

void Blender::Blit(SDL_Texture* texture, SDL_FRect src, SDL_FRect local, const Element& e,
                   SDL_Color color) {
    if (local.w <= 0 || local.h <= 0 || src.w <= 0 || src.h <= 0) return;
    // An opaque picture drawn at full alpha (a background) covers what lies under it: copied, not
    // blended, which the software renderer does several times faster.
    if (textures_.IsOpaque(texture))
        SDL_SetTextureBlendMode(texture, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // The source is rounded to whole texels and kept at least one wide and high: x 10.6 with width
    // 0.3 reads texel 11. The destination stays fractional for SDL and is truncated only for
    // OwnCopy.
    const SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     std::max(1, static_cast<int>(std::lround(src.w))),
                     std::max(1, static_cast<int>(std::lround(src.h)))};
    const SDL_FRect d{e.centre.x + local.x, e.centre.y + local.y, local.w, local.h};
    const bool upright = Upright(e);
    if (upright && own_ &&
        OwnCopy(texture, s,
                {static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                 static_cast<int>(d.h)},
                color))
        return;
    sdlPending_ = true;
    SDL_Texture* real = textures_.Real(texture);
    if (!real) return;
    SDL_SetTextureColorMod(real, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(real, color.a);
    if (upright) {
        SDL_RenderCopyF(renderer_, real, &s, &d);
    } else {
        // Turning about the element's centre, not the copy's own middle, keeps several pieces of
        // one element together. With local at (-20, -10) the pivot is (20, 10).
        const SDL_FPoint pivot{-local.x, -local.y};  // the element's centre, from the copy's corner
        SDL_RenderCopyExF(renderer_, real, &s, &d, e.angle, &pivot, SDL_FLIP_NONE);
    }
}

bool Blender::PaintGlow(const Element& e, int glowW, int glowH, bool smooth, SDL_Color color) {
    // Returning before anything is drawn lets the caller paint the glow another way without
    // doubling it.
    if (!own_ || !Upright(e)) return false;
    // Whole pixels as a copy of the glow's picture takes them (see Blit).
    const SDL_Rect d{static_cast<int>(e.centre.x - e.w / 2), static_cast<int>(e.centre.y - e.h / 2),
                     static_cast<int>(e.w), static_cast<int>(e.h)};
    Flush();
    compositor_.Glow(d, glowW, glowH, smooth, color);
    return true;
}

void Blender::CopyExact(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& d,
                        SDL_Color color) {
    // The colour has to be opaque for both routes to agree: OwnCopy is handed color.a, while the
    // SDL route fixes alpha at 255.
    if (own_ && OwnCopy(texture, s, d, color)) return;
    SDL_Texture* real = textures_.Real(texture);
    if (!real) return;
    SDL_SetTextureColorMod(real, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(real, 255);
    sdlPending_ = true;
    SDL_RenderCopy(renderer_, real, &s, &d);
}

void Blender::DrawPolygon(SDL_Texture* texture, SDL_FRect src, const std::vector<Vec2>& polygon,
                          const Element& e, SDL_Color color) {
    int tw = 0, th = 0;
    textures_.Size(texture, tw, th);
    const float radians = e.angle * std::numbers::pi_v<float> / 180;
    // With y down, a positive angle turns clockwise, as in SDL_RenderCopyExF: at 90 degrees a
    // point 10 right of the centre lands 10 below it.
    const float c = std::cos(radians), s = std::sin(radians);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(polygon.size());
    for (const Vec2& p : polygon) {
        const float x = p.x * e.w, y = -p.y * e.h;  // y down
        SDL_Vertex v;
        v.position = {e.centre.x + x * c - y * s, e.centre.y + x * s + y * c};
        v.color = color;
        // Texture coordinates run from 0 to 1 over the whole texture. With tw 256, src.x 64 and
        // src.w 128, p.x 0 gives (64 + 64) / 256 = 0.5.
        v.tex_coord = {(src.x + (p.x + 0.5f) * src.w) / tw, (src.y + (0.5f - p.y) * src.h) / th};
        vertices.push_back(v);
    }
    std::vector<int> indices;
    // A fan from vertex 0, which suits convex polygons: five points give (0,1,2), (0,2,3) and
    // (0,3,4). Fewer than three give no triangles.
    for (size_t i = 1; i + 1 < vertices.size(); ++i)
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                 static_cast<int>(indices.size()));
}

void Blender::DrawGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                           const int* indices, int indexCount) {
    SDL_Texture* real = textures_.Real(texture);
    if (!real) return;
    // The texture keeps the tint of an earlier Blit or CopyExact, which would multiply the
    // vertices' own colours, so it is reset to white.
    SDL_SetTextureColorMod(real, 255, 255, 255);
    SDL_SetTextureAlphaMod(real, 255);
    sdlPending_ = true;
    SDL_RenderGeometry(renderer_, real, vertices, count, indices, indexCount);
}

// True means the copy is settled, even if nothing was visible; false means the target is untouched
// and the caller must draw through SDL.
bool Blender::OwnCopy(SDL_Texture* texture, const SDL_Rect& s, const SDL_Rect& d, SDL_Color color) {
    const SDL_Surface* surface = textures_.Pixels(texture);
    if (!surface) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_GetTextureScaleMode(texture, &scale);
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
    if (d.w <= 0 || d.h <= 0) return true;  // nothing to draw, as SDL would draw nothing
    ArgbPixels picture{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w,
                       surface->h};
    SDL_Rect from{};
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    // A source reaching past the picture is left to SDL: 20 texels from x 90 of a picture 100 wide
    // intersect to 10, which differs from s.w.
    if (!SDL_IntersectRect(&s, &whole, &from) || from.w != s.w || from.h != s.h) return false;
    if ((from.w != d.w || from.h != d.h) && scale != SDL_ScaleModeNearest) {
        // On success `picture` is the stretched copy, already d.w by d.h, so `from` restarts at
        // its corner and the plain Copy below needs no scaling. Otherwise CopySmooth scales while
        // drawing. Nearest-mode stretches skip this and go directly to Copy.
        if (!textures_.Stretched(texture, from, d.w, d.h, frame, picture)) {
            Flush();
            compositor_.CopySmooth(picture, from, d, color, mode == SDL_BLENDMODE_BLEND);
            return true;
        }
        from = {0, 0, d.w, d.h};
    }
    Flush();
    compositor_.Copy(picture, from, d, color, mode == SDL_BLENDMODE_BLEND);
    return true;
}

}  // namespace engine::backend
