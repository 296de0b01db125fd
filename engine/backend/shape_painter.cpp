#include "engine/backend/shape_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/backend/sdl_shapes.h"

namespace engine::backend {
namespace {

constexpr long kMostExactShapePixels =
    4'000'000;                               // larger shapes are scaled from the common picture
constexpr float kMaxCornerCanvasUnits = 48;  // corner radius of rounded rectangles

}  // namespace

ShapePainter::ShapePainter(TextureStore& textures, Blender& blender, bool software)
    : textures_(textures), blender_(blender), software_(software) {}

ShapePainter::~ShapePainter() {
    for (auto& [shape, t] : shapes_) textures_.Destroy(t);
    for (auto& [key, shape] : exactShapes_) textures_.Destroy(shape.texture);
}

void ShapePainter::BeginFrame(uint64_t frame, float pixelsPerCanvasUnit) {
    frame_ = frame;
    pixelsPerCanvasUnit_ = pixelsPerCanvasUnit;
}

SDL_Texture* ShapePainter::Shared(Sprite::Shape shape) {
    if (auto it = shapes_.find(shape); it != shapes_.end()) return it->second;
    SDL_Texture* texture = textures_.Make(MakeShapeSurface(shape));
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return shapes_[shape] = texture;
}

SDL_Texture* ShapePainter::Exact(Sprite::Shape shape, const Element& e) {
    const int w = std::max(1, static_cast<int>(std::lround(e.w)));
    const int h = std::max(1, static_cast<int>(std::lround(e.h)));
    if (shape == Sprite::Shape::Square || static_cast<long>(w) * h > kMostExactShapePixels)
        return Shared(shape);
    const int corner =
        shape == Sprite::Shape::RoundedRect ? static_cast<int>(std::lround(CornerRadius(e))) : 0;
    const auto key = std::make_tuple(static_cast<int>(shape), w, h, corner);
    auto it = exactShapes_.find(key);
    if (it == exactShapes_.end()) it = exactShapes_.emplace(key, CachedTexture{}).first;
    if (!it->second.texture) {  // new, or a glow's size painted straight until now
        CachedTexture& entry = it->second;
        entry.texture = textures_.Make(MakeShapeSurface(shape, w, h, static_cast<float>(corner)));
        if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.bytes = entry.texture ? static_cast<size_t>(w) * h * 4 : 0;
        cachedBytes_ += entry.bytes;
    }
    if (it->second.lastUsed != frame_) ++it->second.framesDrawn;
    it->second.lastUsed = frame_;
    return it->second.texture;
}

bool ShapePainter::DrawGlow(const Element& e, SDL_Color color) {
    if (!blender_.own() || !Upright(e)) return false;
    int w = std::max(1, static_cast<int>(std::lround(e.w)));
    int h = std::max(1, static_cast<int>(std::lround(e.h)));
    // Stretched as its picture would be: the shared one smoothly; one made at its size in the
    // scale mode SDL gives a new texture.
    bool smooth = true;
    if (static_cast<long>(w) * h > kMostExactShapePixels) {
        w = h = kShapeSize;
    } else {
        // A glow that keeps its size (a note's, a still panel's) is drawn from its picture once
        // it has settled, which blends faster than working it out again every frame; until then,
        // and all along for one that swells, it is painted straight, with no picture.
        const auto key = std::make_tuple(static_cast<int>(Sprite::Shape::Glow), w, h, 0);
        auto it = exactShapes_.find(key);
        if (it != exactShapes_.end() && it->second.texture) return false;
        if (it == exactShapes_.end()) it = exactShapes_.emplace(key, CachedTexture{}).first;
        if (it->second.lastUsed != frame_) ++it->second.framesDrawn;
        it->second.lastUsed = frame_;
        if (it->second.framesDrawn >= kSettledFrames) return false;
        const char* quality = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        smooth = quality &&
                 (SDL_strcasecmp(quality, "linear") == 0 || SDL_strcasecmp(quality, "best") == 0 ||
                  SDL_strcmp(quality, "1") == 0 || SDL_strcmp(quality, "2") == 0);
    }
    return blender_.PaintGlow(e, w, h, smooth, color);
}

size_t ShapePainter::spareBytes() const {
    size_t bytes = 0;
    for (const auto& [key, entry] : exactShapes_)
        if (entry.lastUsed != frame_) bytes += entry.bytes;
    return bytes;
}

void ShapePainter::ForgetUnused() {
    const auto forget = [this](CachedTexture& entry) {
        textures_.Destroy(entry.texture);
        cachedBytes_ -= entry.bytes;
    };
    // A size that went before it settled (a tween's passing size) is not kept; of the other
    // shapes not drawn in this frame, the least recently drawn go first.
    std::vector<std::pair<uint64_t, decltype(exactShapes_)::iterator>> spare;
    size_t spareBytes = 0;
    for (auto it = exactShapes_.begin(); it != exactShapes_.end();) {
        CachedTexture& entry = it->second;
        if (entry.lastUsed != frame_ && entry.framesDrawn < kSettledFrames) {
            forget(entry);
            it = exactShapes_.erase(it);
            continue;
        }
        if (entry.lastUsed != frame_) {
            spare.emplace_back(entry.lastUsed, it);
            spareBytes += entry.bytes;
        }
        ++it;
    }
    if (spareBytes <= kSpareShapeBytes) return;
    std::sort(spare.begin(), spare.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastUsed, it] : spare) {
        if (spareBytes <= kSpareShapeBytes) break;
        spareBytes -= it->second.bytes;
        forget(it->second);
        exactShapes_.erase(it);
    }
}

float ShapePainter::CornerRadius(const Element& e) const {
    return std::min({0.3f * std::min(e.w, e.h), kMaxCornerCanvasUnits * pixelsPerCanvasUnit_});
}

bool ShapePainter::DrawOpaqueRoundedRect(SDL_Texture* exact, int tw, int th, const Element& e,
                                         SDL_Color color) {
    // Only where the shape is copied pixel for pixel (upright, unscaled: the software renderer
    // truncates the target rectangle), so the result is the very same as blending it whole.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(blender_.renderer(), &scaleX, &scaleY);
    const float x = e.centre.x - e.w / 2, y = e.centre.y - e.h / 2;
    const int rim =
        static_cast<int>(std::lround(CornerRadius(e))) + 2;  // what the edges' smoothing touches
    if (color.a != 255 || !Upright(e) || scaleX != 1 || scaleY != 1 ||
        static_cast<int>(e.w) != tw || static_cast<int>(e.h) != th || tw <= 2 * rim ||
        th <= 2 * rim)
        return false;
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const auto part = [&](int px, int py, int pw, int ph) {
        blender_.CopyExact(exact, {px, py, pw, ph}, {x0 + px, y0 + py, pw, ph}, color);
    };
    part(0, 0, tw, rim);
    part(0, th - rim, tw, rim);
    part(0, rim, rim, th - 2 * rim);
    part(tw - rim, rim, rim, th - 2 * rim);
    // The inside is opaque: a plain fill, not a blend.
    blender_.FillOpaque({x0 + rim, y0 + rim, tw - 2 * rim, th - 2 * rim}, color);
    return true;
}

void ShapePainter::DrawRoundedRect(const Element& e, SDL_Color color) {
    if (software_) {
        if (SDL_Texture* exact = Exact(Sprite::Shape::RoundedRect, e)) {
            int tw = 0, th = 0;
            textures_.Size(exact, tw, th);
            if (!DrawOpaqueRoundedRect(exact, tw, th, e, color))
                blender_.Blit(exact, {0, 0, static_cast<float>(tw), static_cast<float>(th)},
                              {-e.w / 2, -e.h / 2, e.w, e.h}, e, color);
            return;
        }
    }
    SDL_Texture* texture = textures_.Real(Shared(Sprite::Shape::RoundedRect));
    if (!texture) return;
    const float r = CornerRadius(e);
    const float k = kRoundedCornerPixels, mid = kShapeSize - 2 * k;
    const float srcX[4] = {0, k, k + mid, kShapeSize};
    float x[4] = {-e.w / 2, -e.w / 2 + r, e.w / 2 - r, e.w / 2};
    float y[4] = {-e.h / 2, -e.h / 2 + r, e.h / 2 - r, e.h / 2};
    const bool upright = Upright(e);
    if (upright) {
        // The slices meet on whole pixels, or the seams between them show as lines.
        for (float& v : x) v = std::round(e.centre.x + v);
        for (float& v : y) v = std::round(e.centre.y + v);
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_FRect src{srcX[col], srcX[row], srcX[col + 1] - srcX[col],
                                srcX[row + 1] - srcX[row]};
            const SDL_FRect local{x[col], y[row], x[col + 1] - x[col], y[row + 1] - y[row]};
            if (local.w <= 0 || local.h <= 0) continue;
            if (upright) {
                const SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y),
                                 static_cast<int>(src.w), static_cast<int>(src.h)};
                const SDL_Rect d{static_cast<int>(local.x), static_cast<int>(local.y),
                                 static_cast<int>(local.w), static_cast<int>(local.h)};
                blender_.MarkSdlPending();
                SDL_RenderCopy(blender_.renderer(), texture, &s, &d);
            } else {
                blender_.Blit(texture, src, local, e, color);
            }
        }
    }
}

}  // namespace engine::backend
