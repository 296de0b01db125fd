#include "engine/backend/png_encoder.h"

#include <zlib.h>

namespace engine::backend {
namespace {

void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out += type;
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
    Put32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::string EncodeOpaquePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return {};
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00",
                          5);  // 8 bits, RGB, deflate, filtered rows, no interlace
    Chunk(png, "IHDR", header);

    // Each row: filter type 1 (each byte less the same channel of the pixel to its left).
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw(static_cast<size_t>(height) * (rowBytes + 1));
    uint8_t* out = raw.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * width * 4;
        *out++ = 1;
        uint8_t left[3] = {0, 0, 0};
        for (int x = 0; x < width; ++x, row += 4)
            for (int c = 0; c < 3; ++c) {
                *out++ = static_cast<uint8_t>(row[c] - left[c]);
                left[c] = row[c];
            }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string data(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(data.data()), &size, raw.data(),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    data.resize(size);
    Chunk(png, "IDAT", data);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace engine::backend
