/*
 * Turns a PNG file into a 32-bit ARGB surface through libpng. DecodePng opens the file and checks
 * its signature, then Read has libpng convert the file's layout to four bytes a pixel and write
 * the rows straight into the surface. An error inside libpng goes through OnError, which fills the
 * caller's string and jumps to Read's cleanup, so the caller gets null.
 */
#include "engine/backend/png_decoder.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::backend {
namespace {

static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB8888 is read as B, G, R, A bytes");

// libpng reports a broken file by jumping back to the setjmp in Read; the text is kept for the log.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "unreadable PNG";
    // libpng requires that its error handler not return.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything between the setjmp and its longjmp is plain data: no destructor is skipped.
SDL_Surface* Read(std::FILE* file, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return nullptr;
    }
    // Volatile because both change after setjmp: otherwise their values after the jump would be
    // indeterminate and the cleanup could free a wrong pointer. They stay null until allocated,
    // which both free calls accept.
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        SDL_FreeSurface(surface);
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_byte colorType = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);  // palette to colour, greys to 8 bits, transparency entries to alpha
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    // The conversions must leave four bytes a pixel (400 for a row 100 wide), or rows would not
    // match the surface's.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "bad row");
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * static_cast<size_t>(height)));
    if (!surface || !rows) png_error(png, "out of memory");
    // Surface rows lie `pitch` bytes apart, which may be more than width * 4.
    for (int y = 0; y < height; ++y)
        rows[y] =
            static_cast<png_bytep>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}

}  // namespace

SDL_Surface* DecodePng(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    png_byte signature[8] = {};
    SDL_Surface* surface = nullptr;
    if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = "not a PNG file";
    } else {
        // The check consumed the signature, which libpng expects to read itself.
        std::rewind(file);
        surface = Read(file, error);
    }
    std::fclose(file);
    return surface;
}

}  // namespace engine::backend
