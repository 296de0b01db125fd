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

}  // namespace engine::backend
