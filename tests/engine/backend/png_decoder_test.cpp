/*
 * Checks DecodePng in two ways: its pixels must equal, byte for byte, those SDL_image gives for
 * the same file, and a file it cannot read must yield a null surface and a reason. Both sides of
 * the comparison are brought to ARGB8888 and flattened by one helper, so row padding cannot cause
 * a false difference. The pictures come from the asset folder and from small PNGs written here
 * with libpng, whose files live in temporary folders removed at the end.
 */
#include "engine/backend/png_decoder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::backend::DecodePng;
namespace fs = std::filesystem;

// The ARGB bytes of a surface, row by row without padding.
std::vector<uint8_t> Bytes(SDL_Surface* surface) {
    std::vector<uint8_t> out;
    for (int y = 0; y < surface->h; ++y) {
        // The pitch is the row length in bytes and may exceed width × 4, so rows are found by
        // pitch but only the pixels are copied. The arithmetic assumes four bytes a pixel, so
        // other formats must be converted first.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        out.insert(out.end(), row, row + surface->w * 4);
    }
    return out;
}

// The picture as SDL_image reads it and the game then converts it, which the game's own reader
// replaced: the two must agree to the byte.
std::vector<uint8_t> ThroughSdlImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    // IMG_Load picks a pixel format to suit the file, such as an indexed one for a palette
    // picture, so the bytes are comparable only after this conversion.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint8_t> out = Bytes(argb);
    SDL_FreeSurface(argb);
    return out;
}

// Takes over the surface DecodePng returns and frees it once its bytes are copied. A failure comes
// back as an empty vector with the reason left in the caller's error, so callers check for
// emptiness or size before comparing.
std::vector<uint8_t> Decoded(const std::string& path, std::string& error) {
    SDL_Surface* surface = DecodePng(path, error);
    if (!surface) return {};
    EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
    std::vector<uint8_t> out = Bytes(surface);
    SDL_FreeSurface(surface);
    return out;
}

TEST(PngDecoder, EveryShippedPictureReadsAsSdlImageReadIt) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ZARVELLO_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".png") continue;
        const std::string path = entry.path().string();
        std::string error;
        const std::vector<uint8_t> ours = Decoded(path, error);
        ASSERT_FALSE(ours.empty()) << path << ": " << error;
        // Comparing inside EXPECT_TRUE makes a failure print just the path rather than the
        // contents of two long byte vectors.
        EXPECT_TRUE(ours == ThroughSdlImage(path)) << path;
        ++pictures;
    }
    // Without a minimum count the test would pass on a folder where the loop found nothing to
    // compare.
    EXPECT_GT(pictures, 50);
}

// A small PNG of every kind the format allows that the shipped files do not use.
struct Kind {
    // Also the file's name on disk, so each kind needs its own.
    const char* name;
    int colorType;
    int depth;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    std::vector<png_byte> paletteAlpha = {};
    bool keyColour = false;  // a tRNS colour on a truecolour picture
    bool gamma = false;
};

std::string Write(const std::string& dir, const Kind& kind) {
    const std::string path = dir + "/" + kind.name + ".png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a failure by jumping back here, where the write
    // struct and the file are both released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "";
    }
    constexpr int kSide = 13;  // odd, so every interlace pass has a ragged edge
    png_init_io(png, file);
    png_set_IHDR(png, info, kSide, kSide, kind.depth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!kind.palette.empty())
        png_set_PLTE(png, info, kind.palette.data(), static_cast<int>(kind.palette.size()));
    if (!kind.paletteAlpha.empty())
        png_set_tRNS(png, info, kind.paletteAlpha.data(),
                     static_cast<int>(kind.paletteAlpha.size()), nullptr);
    // The fields are palette index, red, green, blue and grey, so the key is red 200, green 30,
    // blue 90.
    png_color_16 key = {0, 200, 30, 90, 0};
    if (kind.keyColour) png_set_tRNS(png, info, nullptr, 0, &key);
    if (kind.gamma) png_set_gAMA(png, info, 1.0 / 1.8);
    png_write_info(png, info);
    const int channels = kind.colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : kind.colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    // Rounds up to whole bytes: 13 grey pixels of 1 bit take (13 + 7) / 8 = 2 bytes, and 13 of 4
    // bits take (52 + 7) / 8 = 7.
    const int rowBytes = (kSide * channels * kind.depth + 7) / 8;
    std::vector<std::vector<png_byte>> rows(kSide, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < kSide; ++y)
        for (int i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<png_byte>((y * 37 + i * 91 + (i * y) % 7) & 0xFF);
    // Three bytes make one pixel only in 8-bit RGB, so keyColour belongs with that type and depth.
    // The first pixel of rows 0, 3, 6, 9 and 12 gets the key.
    if (kind.keyColour)  // a few pixels of the key colour itself
        for (int y = 0; y < kSide; y += 3) {
            rows[y][0] = 200;
            rows[y][1] = 30;
            rows[y][2] = 90;
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes the whole picture at once because an interlaced file passes over the rows several
    // times. The pointers borrow the storage of rows, which must not be resized before this call.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

TEST(PngDecoder, EveryKindOfPngReadsAsSdlImageReadIt) {
    std::vector<png_color> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                           static_cast<png_byte>(i * 3)});
    // Entries 4 and 9 now share the colour (4, 251, 12) but not the alpha, so a reader that
    // matched transparency by colour instead of index would clear both.
    palette[9] = palette[4];  // an opaque entry of the transparent one's colour stays opaque
    std::vector<png_byte> oneClear(10, 255);
    oneClear[4] = 0;
    // Shorter than the palettes it is used with: entries from 6 on have no alpha of their own and
    // count as opaque.
    const std::vector<png_byte> partly = {0, 10, 128, 255, 200, 0};
    // Sixteen colours cover every value a 4-bit index can hold, so the byte pattern in Write never
    // points outside the palette.
    const std::vector<png_color> small(palette.begin(), palette.begin() + 16);
    const Kind kinds[] = {
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, palette},
        {"palette_one_clear", PNG_COLOR_TYPE_PALETTE, 8, false, palette, oneClear},
        {"palette_partly_clear", PNG_COLOR_TYPE_PALETTE, 8, false, palette, partly},
        {"palette_4bit_interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, small, partly},
        {"grey_1bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey_4bit", PNG_COLOR_TYPE_GRAY, 4},
        {"grey_16bit", PNG_COLOR_TYPE_GRAY, 16},
        {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey_alpha_16bit_interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true},
        {"rgb_gamma", PNG_COLOR_TYPE_RGB, 8, false, {}, {}, false, true},
        {"rgb_key_interlaced", PNG_COLOR_TYPE_RGB, 8, true, {}, {}, true},
        {"rgb_16bit", PNG_COLOR_TYPE_RGB, 16},
        {"rgba_16bit_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
    };
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::string dir = fs::temp_directory_path() / ("png_kinds_" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const Kind& kind : kinds) {
        const std::string path = Write(dir, kind);
        ASSERT_FALSE(path.empty()) << kind.name;
        std::string error;
        const std::vector<uint8_t> ours = Decoded(path, error);
        // 13 is the side set in Write, at four bytes a pixel; the two must change together.
        ASSERT_EQ(ours.size(), 13u * 13u * 4u) << kind.name << ": " << error;
        EXPECT_TRUE(ours == ThroughSdlImage(path)) << kind.name;
    }
    fs::remove_all(dir);
}

// A file that is missing, not a PNG, or cut short gives no picture and says why.
TEST(PngDecoder, AnUnreadableFileGivesItsReason) {
    const std::string dir = fs::temp_directory_path() / ("png_broken_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return dir + "/" + name;
    };
    std::string whole;
    {
        std::FILE* f =
            std::fopen(ZARVELLO_SOURCE_DIR "/assets/Resources/Sprites/Game/stage.png", "rb");
        ASSERT_TRUE(f);
        char buffer[4096];
        // Appends just the n bytes read, as the last block is usually shorter than the buffer.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) whole.append(buffer, n);
        std::fclose(f);
    }
    // The first 40 bytes hold the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of the next
    // chunk, so header.png passes for a PNG and fails later, as half.png does.
    const std::string cases[][2] = {
        {dir + "/missing.png", "cannot be opened"},
        {put("empty.png", ""), "not a PNG"},
        {put("text.png", "just some text, long enough"), "not a PNG"},
        {put("header.png", whole.substr(0, 40)), ""},
        {put("half.png", whole.substr(0, whole.size() / 2)), ""},
    };
    for (const auto& [path, reason] : cases) {
        std::string error;
        SDL_Surface* surface = DecodePng(path, error);
        EXPECT_EQ(surface, nullptr) << path;
        // Does nothing for the expected null; it frees the picture if the expectation above
        // failed.
        SDL_FreeSurface(surface);
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_NE(error.find(reason), std::string::npos) << path << ": " << error;
    }
    fs::remove_all(dir);
}

}  // namespace
