#include "engine/backend/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::backend {
namespace {

// Fills a white picture whose alpha is `coverage` at each pixel centre (pixels, y down).
SDL_Surface* Paint(int w, int h, const std::function<float(float x, float y)>& coverage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            const float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = 255;
            row[4 * x + 3] = static_cast<Uint8>(std::lround(a * 255));
        }
    }
    return s;
}

// Coverage of a pixel at signed distance `d` (pixels, negative inside) from an edge.
float Edge(float d) { return 0.5f - d; }

}  // namespace

SDL_Surface* MakeShapeSurface(Sprite::Shape shape, int width, int height, float cornerPixels) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float halfW = w / 2, halfH = h / 2;
    // Distance from the centre as a fraction of the ellipse's radius in each direction.
    auto reach = [=](float x, float y) { return std::hypot((x - halfW) / halfW, (y - halfH) / halfH); };
    switch (shape) {
        case Sprite::Shape::Picture: return nullptr;
        case Sprite::Shape::Square: return Paint(8, 8, [](float, float) { return 1.0f; });
        case Sprite::Shape::Circle:
            return Paint(width, height, [=](float x, float y) { return Edge((reach(x, y) - 1) * std::min(halfW, halfH)); });
        case Sprite::Shape::Glow:
            return Paint(width, height, [=](float x, float y) {
                const float d = std::min(1.0f, reach(x, y));
                return (1 - d) * (1 - d);
            });
        case Sprite::Shape::Triangle:
            // Pointing up: apex at the top centre, base along the bottom.
            return Paint(width, height, [=](float x, float y) {
                const float side = (h * std::fabs(x - halfW) - halfW * y) / std::hypot(h, halfW);
                return std::min(Edge(side), Edge(y - h));
            });
        case Sprite::Shape::RoundedRect:
            return Paint(width, height, [=](float x, float y) {
                const float r = std::min({cornerPixels, halfW, halfH});
                const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
                return Edge(std::hypot(x - cx, y - cy) - r);
            });
    }
    return nullptr;
}

}  // namespace engine::backend
