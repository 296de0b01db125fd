#include "engine/backend/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::backend {
namespace {

// Fills a white picture whose alpha is `coverage` at each pixel centre (coordinates 0..1, y down).
SDL_Surface* Paint(int size, const std::function<float(float x, float y)>& coverage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(coverage((x + 0.5f) / size, (y + 0.5f) / size), 0.0f, 1.0f);
            row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = 255;
            row[4 * x + 3] = static_cast<Uint8>(std::lround(a * 255));
        }
    }
    return s;
}

// Coverage of a pixel at signed distance `d` (pixels, negative inside) from an edge.
float Edge(float d) { return 0.5f - d; }

}  // namespace

SDL_Surface* MakeShapeSurface(Sprite::Shape shape) {
    constexpr float n = kShapeSize;
    switch (shape) {
        case Sprite::Shape::Picture: return nullptr;
        case Sprite::Shape::Square: return Paint(8, [](float, float) { return 1.0f; });
        case Sprite::Shape::Circle:
            return Paint(kShapeSize, [n](float x, float y) {
                return Edge((std::hypot(x - 0.5f, y - 0.5f) - 0.5f) * n);
            });
        case Sprite::Shape::Glow:
            return Paint(kShapeSize, [](float x, float y) {
                const float d = std::min(1.0f, std::hypot(x - 0.5f, y - 0.5f) * 2);
                return (1 - d) * (1 - d);
            });
        case Sprite::Shape::Triangle:
            // Pointing up: apex at the top centre, base along the bottom.
            return Paint(kShapeSize, [n](float x, float y) {
                const float side = (std::fabs(x - 0.5f) * 2 - y) / std::sqrt(5.0f);  // to a slanted side
                return std::min(Edge(side * n), Edge((y - 1) * n));
            });
        case Sprite::Shape::RoundedRect:
            return Paint(kShapeSize, [n](float x, float y) {
                const float r = kRoundedCornerPixels / n;
                const float cx = std::clamp(x, r, 1 - r), cy = std::clamp(y, r, 1 - r);
                return Edge((std::hypot(x - cx, y - cy) - r) * n);
            });
    }
    return nullptr;
}

}  // namespace engine::backend
