#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace author {

// A PNG file of `width` x `height` RGBA pixels, rows top to bottom, stored without compression
// (pictures of a development server, a few tens of kilobytes).
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace author
