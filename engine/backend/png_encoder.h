#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::backend {

// A PNG file of an opaque frame: `rgba` holds width x height pixels, rows top to bottom; the alpha
// bytes are dropped (the file is RGB). Compressed at zlib's fastest level with every row filtered
// against its left neighbour: a screenshot is taken inside a run, and a frame of flat fills and
// gradients shrinks almost as well this way as at the default level, in a fraction of the time.
// Empty when zlib fails.
std::string EncodeOpaquePng(int width, int height, const std::vector<uint8_t>& rgba);
// The same from 32-bit ARGB pixels (SDL_PIXELFORMAT_ARGB8888) whose rows lie `pitch` pixels
// apart, such as the software picture itself: no copy of the frame is made on the way.
std::string EncodeOpaqueArgbPng(int width, int height, const uint32_t* argb, int pitch);

}  // namespace engine::backend
