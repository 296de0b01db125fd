#include "engine/backend/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace engine::backend {
namespace {

constexpr int kRowsPerBatch = 32;  // filtered together, then handed to zlib
constexpr int kRowsPerBand = 128;  // at least, compressed by one thread
constexpr int kMostBands = 8;

void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A chunk whose data is already in `out` from `start` (after its length and type).
void CloseChunk(std::string& out, size_t start) {
    const size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i)
        out[start + i] = static_cast<char>((static_cast<uint32_t>(length) >> (24 - 8 * i)) & 0xFF);
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start + 4);
    Put32(out, static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(length + 4))));
}

size_t OpenChunk(std::string& out, const char* type) {
    const size_t start = out.size();
    out.append(4, '\0');
    out += type;
    return start;
}

// Each row: filter type 1 (each byte less the same channel of the pixel to its left).
template <typename Pixel>
void FilterRow(const Pixel& pixel, int width, uint8_t* out) {
    *out++ = 1;
    uint8_t left[3] = {0, 0, 0};
    for (int x = 0; x < width; ++x) {
        uint8_t rgb[3];
        pixel(x, rgb);
        for (int c = 0; c < 3; ++c) {
            *out++ = static_cast<uint8_t>(rgb[c] - left[c]);
            left[c] = rgb[c];
        }
    }
}

// One band of rows, compressed on its own as raw deflate blocks: all but the last end on a byte
// boundary with an empty block (a sync flush), so the bands' outputs joined make one stream.
struct Band {
    int y0 = 0, y1 = 0;
    std::string deflated;
    uLong adler = 1;  // of the band's filtered bytes
    bool ok = false;
};

template <typename Filter>
void CompressBand(Band& band, bool last, size_t rowBytes, const Filter& filter) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    std::vector<uint8_t> rows(rowBytes * kRowsPerBatch);
    std::vector<uint8_t> out(128 * 1024);
    band.adler = adler32(0, nullptr, 0);
    bool ok = true;
    for (int y0 = band.y0; y0 < band.y1 && ok; y0 += kRowsPerBatch) {
        const int n = std::min(kRowsPerBatch, band.y1 - y0);
        for (int i = 0; i < n; ++i) filter(y0 + i, rows.data() + i * rowBytes);
        const auto bytes = static_cast<uInt>(n * rowBytes);
        band.adler = adler32(band.adler, rows.data(), bytes);
        z.next_in = rows.data();
        z.avail_in = bytes;
        const bool end = y0 + n >= band.y1;
        const int flush = !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR) ok = false;
            band.deflated.append(reinterpret_cast<const char*>(out.data()),
                                 out.size() - z.avail_out);
        } while (ok && (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END)));
    }
    deflateEnd(&z);
    band.ok = ok;
}

// `filter(y, out)` writes row y's filtered bytes. The rows are filtered and compressed in bands
// side by side, a few rows at a time, so a screenshot costs its run a fraction of one core's
// time and no filtered copy of the whole frame is kept.
template <typename Filter>
std::string Encode(int width, int height, const Filter& filter) {
    if (width <= 0 || height <= 0 || width > (1 << 24) / 3 || height > (1 << 24)) return {};
    std::string png = "\x89PNG\r\n\x1a\n";
    const size_t header = OpenChunk(png, "IHDR");
    Put32(png, static_cast<uint32_t>(width));
    Put32(png, static_cast<uint32_t>(height));
    png += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filtered, no interlace
    CloseChunk(png, header);

    const size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int count = std::clamp(height / kRowsPerBand, 1, std::min(cores, kMostBands));
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[i].y0 = height * i / count;
        bands[i].y1 = height * (i + 1) / count;
    }
    std::vector<std::thread> workers;
    for (int i = 1; i < count; ++i) {
        try {
            workers.emplace_back(
                [&, i] { CompressBand(bands[i], i == count - 1, rowBytes, filter); });
        } catch (const std::system_error&) {  // no threads here: the band is done in turn
            CompressBand(bands[i], i == count - 1, rowBytes, filter);
        }
    }
    CompressBand(bands[0], count == 1, rowBytes, filter);
    for (std::thread& t : workers) t.join();

    const size_t data = OpenChunk(png, "IDAT");
    png += std::string("\x78\x01", 2);  // zlib header: deflate, 32 KiB window, fastest
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        if (!band.ok) return {};
        png += band.deflated;
        adler = adler32_combine(adler, band.adler,
                                static_cast<z_off_t>(rowBytes * (band.y1 - band.y0)));
    }
    Put32(png, static_cast<uint32_t>(adler));
    CloseChunk(png, data);
    CloseChunk(png, OpenChunk(png, "IEND"));
    return png;
}

}  // namespace

std::string EncodeOpaquePng(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return {};
    return Encode(width, height, [&](int y, uint8_t* out) {
        const uint8_t* row = rgba.data() + static_cast<size_t>(y) * width * 4;
        FilterRow(
            [row](int x, uint8_t* rgb) {
                rgb[0] = row[4 * x], rgb[1] = row[4 * x + 1], rgb[2] = row[4 * x + 2];
            },
            width, out);
    });
}

std::string EncodeOpaqueArgbPng(int width, int height, const uint32_t* argb, int pitch) {
    if (!argb || pitch < width) return {};
    return Encode(width, height, [&](int y, uint8_t* out) {
        const uint32_t* row = argb + static_cast<size_t>(y) * pitch;
        FilterRow(
            [row](int x, uint8_t* rgb) {
                const uint32_t p = row[x];
                rgb[0] = p >> 16 & 0xff, rgb[1] = p >> 8 & 0xff, rgb[2] = p & 0xff;
            },
            width, out);
    });
}

}  // namespace engine::backend
