#include "engine/backend/sdl_shapes.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        case Sprite::Shape::Glow: {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!s) return nullptr;
            const GlowRows rows(width, height, 0, width);
            for (int y = 0; y < height; ++y) {
                auto* out =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                if (!rows.Row(y, out)) std::fill(out, out + width, 0x00ffffffu);
            }
            return s;
        }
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

// The glow's alpha at a pixel is (1 - d)^2, d the distance of the pixel's centre from the
// middle in radii (1 at the edge of the ellipse and past it). Like every shape it is worked out
// for the left half and the top half only, and mirrored: the same pixels to the bit.
GlowRows::GlowRows(int width, int height, int from, int to) : width_(width), height_(height) {
    const float halfW = static_cast<float>(width) / 2;
    across_.resize(static_cast<size_t>(std::max(0, to - from)));
    for (int x = from; x < to; ++x) {
        const int mirrored = x < (width + 1) / 2 ? x : width - 1 - x;
        const float dx = (static_cast<float>(mirrored) + 0.5f - halfW) / halfW;
        across_[x - from] = dx * dx;
    }
}

bool GlowRows::Row(int y, uint32_t* out) const {
    const float halfH = static_cast<float>(height_) / 2;
    const int mirrored = y < (height_ + 1) / 2 ? y : height_ - 1 - y;
    const float dy = (static_cast<float>(mirrored) + 0.5f - halfH) / halfH;
    const float down = dy * dy;
    if (down >= 1) return false;  // at or past the edge all along the row
    const int n = static_cast<int>(across_.size());
    int i = 0;
#if defined(__SSE2__)
    // The same operations four at a time (IEEE square roots, truncation to an integer).
    const __m128 one = _mm_set1_ps(1), rows = _mm_set1_ps(down);
    const __m128 levels = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
    const __m128i white = _mm_set1_epi32(0x00ffffff);
    for (; i + 4 <= n; i += 4) {
        const __m128 d = _mm_min_ps(_mm_sqrt_ps(_mm_add_ps(_mm_loadu_ps(&across_[i]), rows)), one);
        const __m128 rest = _mm_sub_ps(one, d);
        const __m128 a = _mm_mul_ps(rest, rest);
        const __m128i level = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(a, levels), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(white, _mm_slli_epi32(level, 24)));
    }
#endif
    for (; i < n; ++i) {
        const float d = std::min(1.0f, std::sqrt(across_[i] + down));
        const float a = std::clamp((1 - d) * (1 - d), 0.0f, 1.0f);
        out[i] = 0x00ffffffu | static_cast<uint32_t>(a * 255 + 0.5f) << 24;
    }
    return true;
}

}  // namespace engine::backend
