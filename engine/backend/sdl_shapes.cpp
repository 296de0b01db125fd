#include "engine/backend/sdl_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::backend {
namespace {

// Fills a white picture whose alpha is `coverage` at each pixel centre (pixels, y down). Every
// shape is the same mirrored left to right, and all but the triangle top to bottom, so only a
// half or a quarter is worked out: a stage glow has half a million pixels, painted before the
// first frame that shows it.
template <typename Coverage>
SDL_Surface* Paint(int w, int h, bool mirroredTopToBottom, const Coverage& coverage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto row = [s](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    };
    const int rows = mirroredTopToBottom ? (h + 1) / 2 : h;
    for (int y = 0; y < rows; ++y) {
        Uint32* out = row(y);
        for (int x = 0; x < (w + 1) / 2; ++x) {
            const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            // White, and the alpha rounded to the nearest level.
            out[x] = out[w - 1 - x] = 0x00ffffffu | static_cast<Uint32>(a * 255 + 0.5f) << 24;
        }
        if (mirroredTopToBottom) std::copy(out, out + w, row(h - 1 - y));
    }
    return s;
}

// The length of (x, y); the shapes' values are small, so no care for overflow is needed.
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Coverage of a pixel at signed distance `d` (pixels, negative inside) from an edge.
float Edge(float d) { return 0.5f - d; }

}  // namespace

SDL_Surface* MakeShapeSurface(Sprite::Shape shape, int width, int height, float cornerPixels) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float halfW = w / 2, halfH = h / 2;
    // Distance from the centre as a fraction of the ellipse's radius in each direction.
    auto reach = [=](float x, float y) { return Length((x - halfW) / halfW, (y - halfH) / halfH); };
    switch (shape) {
        case Sprite::Shape::Picture:
            return nullptr;
        case Sprite::Shape::Square:
            return Paint(8, 8, true, [](float, float) { return 1.0f; });
        case Sprite::Shape::Circle:
            return Paint(width, height, true, [=](float x, float y) {
                return Edge((reach(x, y) - 1) * std::min(halfW, halfH));
            });
        case Sprite::Shape::Glow:
            return Paint(width, height, true, [=](float x, float y) {
                const float d = std::min(1.0f, reach(x, y));
                return (1 - d) * (1 - d);
            });
        case Sprite::Shape::Triangle:
            // Pointing up: apex at the top centre, base along the bottom.
            return Paint(width, height, false, [=](float x, float y) {
                const float side = (h * std::fabs(x - halfW) - halfW * y) / Length(h, halfW);
                return std::min(Edge(side), Edge(y - h));
            });
        case Sprite::Shape::RoundedRect:
            return Paint(width, height, true, [=](float x, float y) {
                const float r = std::min({cornerPixels, halfW, halfH});
                const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
                return Edge(Length(x - cx, y - cy) - r);
            });
    }
    return nullptr;
}

}  // namespace engine::backend
