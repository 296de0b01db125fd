#include "platform/social/picture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"

namespace platform::social {
namespace {

constexpr uint32_t kMaxSide = 2048;  // pixels

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

struct Rows {
    size_t bytes;  // of one row, its filter type byte included
    uint32_t count;
};

// The rows of the image data: one run for a plain picture, one per pass of an interlaced one.
std::vector<Rows> RowsOf(uint32_t width, uint32_t height, uint32_t bitsPerPixel, bool interlaced) {
    auto row = [bitsPerPixel](uint32_t w) { return 1 + (size_t{w} * bitsPerPixel + 7) / 8; };
    if (!interlaced) return {{row(width), height}};
    static constexpr uint32_t kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<Rows> rows;
    for (const auto& p : kPass) {
        const uint32_t w = width > p[0] ? (width - p[0] + p[2] - 1) / p[2] : 0;
        const uint32_t h = height > p[1] ? (height - p[1] + p[3] - 1) / p[3] : 0;
        if (w > 0 && h > 0) rows.push_back({row(w), h});
    }
    return rows;
}

// Bits per pixel of a colour type and depth PNG allows, or 0.
uint32_t BitsPerPixel(int colorType, int depth) {
    const bool small = depth == 1 || depth == 2 || depth == 4;
    switch (colorType) {
        case 0:
            return small || depth == 8 || depth == 16 ? depth : 0;
        case 3:
            return small || depth == 8 ? depth : 0;
        case 2:
            return depth == 8 || depth == 16 ? 3 * depth : 0;
        case 4:
            return depth == 8 || depth == 16 ? 2 * depth : 0;
        case 6:
            return depth == 8 || depth == 16 ? 4 * depth : 0;
        default:
            return 0;
    }
}

// The picture decodes as the renderer will decode it: every chunk whole with its checksum right,
// the header first and the end last, a palette where the colours need one, and the image data
// inflating to exactly the rows the header announces, each row with a known filter. Inflated a
// piece at a time, so a picture is checked without holding its pixels.
bool Decodes(const std::string& bytes, uint32_t width, uint32_t height, std::string* why) {
    size_t at = 8;
    uint32_t bitsPerPixel = 0;
    bool interlaced = false, palette = false, ended = false, seenData = false, dataDone = false;
    std::string data;
    int colorType = 0;
    while (!ended) {
        if (bytes.size() - at < 12) return *why = "a PNG picture cut short", false;
        const uint32_t length = BigEndian32(bytes, at);
        if (length > bytes.size() - at - 12) return *why = "a PNG picture cut short", false;
        const std::string type = bytes.substr(at + 4, 4);
        const auto* chunk = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        if (crc32(0, chunk, length + 4) != BigEndian32(bytes, at + 8 + length))
            return *why = "a PNG picture with a damaged " + type + " chunk", false;
        const std::string body = bytes.substr(at + 8, length);
        if (at == 8) {
            if (type != "IHDR" || length != 13)
                return *why = "a PNG picture without its header", false;
            colorType = static_cast<unsigned char>(body[9]);
            bitsPerPixel = BitsPerPixel(colorType, static_cast<unsigned char>(body[8]));
            interlaced = body[12] == 1;
            if (!bitsPerPixel || body[10] != 0 || body[11] != 0 ||
                static_cast<unsigned char>(body[12]) > 1)
                return *why = "a PNG picture of a kind that does not exist", false;
        } else if (type == "PLTE") {
            palette = true;
        } else if (type == "IDAT") {
            if (dataDone) return *why = "a PNG picture with its image data split", false;
            seenData = true;
            data += body;
        } else if (type == "IEND") {
            ended = true;
        } else if (seenData) {
            dataDone = true;
        }
        at += 12 + length;
    }
    if (!seenData) return *why = "a PNG picture without image data", false;
    if (colorType == 3 && !palette) return *why = "a PNG picture without its palette", false;

    z_stream z{};
    if (inflateInit(&z) != Z_OK) return *why = "a PNG picture that cannot be inflated", false;
    z.next_in = reinterpret_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    const std::vector<Rows> rows = RowsOf(width, height, bitsPerPixel, interlaced);
    size_t run = 0, rowsLeft = rows.empty() ? 0 : rows[0].count, intoRow = 0;
    std::vector<Bytef> piece(64 * 1024);
    bool fits = true, finished = false;
    while (fits && !finished) {
        z.next_out = piece.data();
        z.avail_out = static_cast<uInt>(piece.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t got = piece.size() - z.avail_out;
        // Walk the inflated bytes row by row: each row starts with its filter type, 0 to 4.
        for (size_t k = 0; k < got && fits;) {
            if (run == rows.size()) {
                fits = false;  // more than the rows hold
                break;
            }
            if (intoRow == 0 && piece[k] > 4) fits = false;
            const size_t step = std::min(got - k, rows[run].bytes - intoRow);
            k += step;
            intoRow += step;
            if (intoRow == rows[run].bytes) {
                intoRow = 0;
                if (--rowsLeft == 0 && ++run < rows.size()) rowsLeft = rows[run].count;
            }
        }
        finished = status == Z_STREAM_END;
        if (!finished && got == 0 && z.avail_in == 0) break;  // the data ends mid-stream
    }
    inflateEnd(&z);
    if (!finished || !fits || run != rows.size())
        return *why = "a PNG picture whose image data does not decode", false;
    return true;
}

}  // namespace

bool IsPicture(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

engine::SpritePtr KeepPicture(const std::string& bytes, std::string* why) {
    // The signature, then the IHDR chunk with the width and height.
    if (!IsPicture(bytes) || bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) {
        *why = "not a PNG picture";
        return nullptr;
    }
    const uint32_t width = BigEndian32(bytes, 16), height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        *why = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    if (!Decodes(bytes, width, height, why)) return nullptr;
    // Each picture gets a file of its own: the renderer keeps what it drew from a path.
    static int counter = 0;
    const std::string path = engine::Paths::temporaryCachePath() + "/social/picture-" +
                             std::to_string(++counter) + ".png";
    if (!engine::WriteFileAtomic(path, bytes, why)) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "picture";
    sprite->path = path;
    sprite->width = static_cast<int>(width);
    sprite->height = static_cast<int>(height);
    return sprite;
}

}  // namespace platform::social
