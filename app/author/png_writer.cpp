/*
 * Builds a PNG in memory as one string: signature, then the header, image data and end chunks.
 * Each chunk goes through the same helper, which adds length and checksum. The pixels are first
 * gathered into filtered rows, then wrapped as an uncompressed zlib stream.
 */
#include "app/author/png_writer.h"

#include <array>

namespace author {
namespace {

// Each table entry holds the result of eight single-bit steps for one byte value, so the loop
// below needs one lookup per byte. The table is built once, on the first call.
uint32_t Crc(const std::string& bytes, size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Highest byte first: 0x01020304 is appended as 01 02 03 04.
void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data; `start` is therefore
// taken after the length is written.
void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out += type;
    out += data;
    Put32(out, Crc(out, start));
}

}  // namespace

// `rgba` must hold at least width * height * 4 bytes, since the rows are copied straight from it.
std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // The explicit 5 keeps the zero bytes, at which a plain C string would end.
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);

    // The image data: each row starts with filter type 0; deflate in stored blocks of up to 65535
    // bytes; zlib's header and Adler-32 around them.
    std::string raw;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(rgba.data() + y * rowBytes), rowBytes);
    }
    std::string z = "\x78\x01";
    // At 200 x 100 pixels, `raw` has 100 * 801 = 80100 bytes, giving blocks of 65535 and 14565.
    // The `at == 0` case still writes one final block for an empty image, and the break then ends
    // the loop.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? '\x01' : '\x00');
        // Length and its complement go low byte first, unlike the numbers Put32 writes.
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
        if (last) break;
    }
    // Summed over the raw rows with their filter bytes, not over the block headers.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace author
