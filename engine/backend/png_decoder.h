#pragma once
#include <SDL.h>

#include <string>

namespace engine::backend {

// A PNG file read into a 32-bit ARGB surface (SDL_PIXELFORMAT_ARGB8888), the pixels as the file
// holds them: palettes and greys made colour, transparency entries made alpha, 16-bit samples cut
// to their high byte, interlaced files put together, no gamma applied. Null with `error` set (the
// reason, without the path) when the file is missing, is not a PNG or is cut short.
SDL_Surface* DecodePng(const std::string& path, std::string& error);

}  // namespace engine::backend
