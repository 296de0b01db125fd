// Glows are painted straight onto the frame, without a picture of their size, and pictures whose
// size changes are stretched as they are drawn, without a stretched copy: both must give the
// very pixels a copy gave (at its size, stretched smoothly as SDL stretches, or to the nearest
// pixel; clipped). The bloom of a window's frame, read back a band of rows at a time, must come
// out as the bloom of the whole frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/bloom_pass.h"
#include "engine/backend/pixel_compositor.h"
#include "engine/backend/sdl_shapes.h"

namespace {

using engine::backend::ArgbPixels;
using engine::backend::BloomPass;
using engine::backend::PixelCompositor;

constexpr int kW = 160, kH = 120;

// A frame that is not all one colour, so the blend over it shows.
std::vector<uint32_t> Background() {
    std::vector<uint32_t> pixels(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            pixels[y * kW + x] = 0xff000000u | (x * 3 % 256) << 16 | (y * 5 % 256) << 8 | 40;
    return pixels;
}

struct GlowCase {
    const char* name;
    SDL_Rect dst;
    int glowW, glowH;
    bool smooth;
    SDL_Rect clip;
};

TEST(GlowDrawing, APaintedGlowGivesThePixelsOfACopyOfItsPicture) {
    const SDL_Rect whole{0, 0, kW, kH};
    const GlowCase cases[] = {
        {"at its size", {10, 8, 121, 47}, 121, 47, true, whole},
        {"even sizes", {20, 30, 64, 90}, 64, 90, true, whole},
        {"a pixel larger, smoothly", {5, 40, 98, 45}, 99, 46, true, whole},
        {"a pixel larger, nearest", {5, 40, 98, 45}, 99, 46, false, whole},
        {"the shared picture, smoothly", {-30, -10, 220, 140}, 256, 256, true, whole},
        {"past the frame and clipped", {-40, 60, 150, 90}, 151, 90, true, {12, 20, 100, 70}},
    };
    const SDL_Color tint{255, 120, 200, 204};
    for (const GlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> painted = Background(), copied = Background();
        PixelCompositor paint, copy;
        paint.SetTarget({painted.data(), kW, kW, kH});
        copy.SetTarget({copied.data(), kW, kW, kH});
        paint.SetClip(c.clip);
        copy.SetClip(c.clip);
        paint.Glow(c.dst, c.glowW, c.glowH, c.smooth, tint);

        // The way it was drawn from a picture: painted at its size, stretched by SDL.
        SDL_Surface* picture =
            engine::backend::MakeShapeSurface(engine::Sprite::Shape::Glow, c.glowW, c.glowH);
        ASSERT_TRUE(picture);
        SDL_Surface* shown = picture;
        if (c.smooth && (c.glowW != c.dst.w || c.glowH != c.dst.h)) {
            shown =
                SDL_CreateRGBSurfaceWithFormat(0, c.dst.w, c.dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_EQ(SDL_SoftStretchLinear(picture, nullptr, shown, nullptr), 0) << SDL_GetError();
        }
        copy.Copy({static_cast<uint32_t*>(shown->pixels), shown->pitch / 4, shown->w, shown->h},
                  {0, 0, shown->w, shown->h}, c.dst, tint, true);
        if (shown != picture) SDL_FreeSurface(shown);
        SDL_FreeSurface(picture);

        int differing = 0;
        for (size_t i = 0; i < painted.size(); ++i) differing += painted[i] != copied[i];
        EXPECT_EQ(differing, 0);
        EXPECT_NE(painted, Background()) << "the glow was drawn";
    }
}

TEST(GlowDrawing, APictureStretchedAsItIsDrawnGivesThePixelsOfSdlsStretch) {
    // A picture of every colour and alpha, as a text line or a lane's mark is.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(picture);
    auto* pixels = static_cast<uint32_t*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x)
            pixels[y * picture->pitch / 4 + x] = static_cast<uint32_t>(x * 7 + y * 11) % 256 << 24 |
                                                 (x * 40 % 256) << 16 | (y * 23 % 256) << 8 |
                                                 ((x + y) * 13 % 256);
    const ArgbPixels argb{pixels, picture->pitch / 4, picture->w, picture->h};
    const struct {
        const char* name;
        SDL_Rect src, dst, clip;
        bool blend;
    } cases[] = {
        {"grown", {0, 0, 37, 23}, {10, 12, 101, 60}, {0, 0, kW, kH}, true},
        {"shrunk a pixel", {0, 0, 37, 23}, {3, 4, 36, 22}, {0, 0, kW, kH}, true},
        {"a part of it, copied", {5, 2, 20, 19}, {30, 20, 70, 41}, {0, 0, kW, kH}, false},
        {"clipped", {0, 0, 37, 23}, {-20, 50, 150, 80}, {15, 60, 90, 40}, true},
    };
    const SDL_Color tint{200, 255, 120, 230};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> drawn = Background(), copied = Background();
        PixelCompositor draw, copy;
        draw.SetTarget({drawn.data(), kW, kW, kH});
        copy.SetTarget({copied.data(), kW, kW, kH});
        draw.SetClip(c.clip);
        copy.SetClip(c.clip);
        draw.CopySmooth(argb, c.src, c.dst, tint, c.blend);
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, c.dst.w, c.dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(stretched);
        ASSERT_EQ(SDL_SoftStretchLinear(picture, &c.src, stretched, nullptr), 0) << SDL_GetError();
        copy.Copy({static_cast<uint32_t*>(stretched->pixels), stretched->pitch / 4, stretched->w,
                   stretched->h},
                  {0, 0, c.dst.w, c.dst.h}, c.dst, tint, c.blend);
        SDL_FreeSurface(stretched);
        int differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != copied[i];
        EXPECT_EQ(differing, 0);
    }
    SDL_FreeSurface(picture);
}

TEST(GlowDrawing, TheBloomOfAFrameReadInBandsIsTheBloomOfTheWholeFrame) {
    // Bright spots on a dim frame, at 540 x 960 (four frame pixels to a halo pixel) and at an odd
    // width whose cells are five pixels.
    for (const int width : {540, 676}) {
        const int height = width * 16 / 9;
        std::vector<uint32_t> frame(static_cast<size_t>(width) * height, 0xff202020u);
        for (int i = 0; i < 40; ++i) {
            const int cx = (i * 97) % width, cy = (i * 211) % height;
            for (int y = cy; y < std::min(height, cy + 9); ++y)
                for (int x = cx; x < std::min(width, cx + 13); ++x)
                    frame[static_cast<size_t>(y) * width + x] =
                        0xff000000u | (i * 40 % 256) << 16 | 0xf000 | (255 - i * 5);
        }
        BloomPass whole;
        whole.Glow(frame.data(), width, width, height, 0.6f, 12);
        ASSERT_TRUE(whole.any());
        for (const int band : {1, 7, 121, height}) {
            SCOPED_TRACE("width " + std::to_string(width) + ", bands of " + std::to_string(band));
            BloomPass banded;
            banded.Begin(width, height, 0.6f, 12);
            for (int top = 0; top < height; top += band)
                banded.AddRows(frame.data() + static_cast<size_t>(top) * width, width, top,
                               std::min(band, height - top));
            banded.Finish();
            EXPECT_EQ(banded.glow(), whole.glow());
        }
    }
}

}  // namespace
