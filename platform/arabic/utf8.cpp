/*
 * Converts between UTF-8 bytes and whole code points, with U+FFFD in place of an error return for
 * whatever cannot be converted. DecodeUtf8 takes the sequence length and the allowed second byte
 * from the lead byte, then gathers the remaining bits; EncodeUtf8 runs each code point through
 * AppendUtf8. No state is kept between calls.
 */
#include "platform/arabic/utf8.h"

namespace platform::arabic {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::u32string DecodeUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length of the sequence and the range its second byte must fall in; the narrowed ranges
        // reject overlong forms, surrogates and values past U+10FFFF at the earliest byte.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        size_t consumed = 1;
        bool valid = true;
        // On a bad byte, consumed counts only the bytes accepted so far, so the bad byte is
        // decoded afresh as a possible lead. E2 82 41 stops at 41 with consumed 2 and gives one
        // U+FFFD, then "A"; E0 80 stops with consumed 1, so each byte gives its own U+FFFD.
        for (; consumed < length; ++consumed) {
            if (i + consumed >= size) {
                valid = false;
                break;
            }
            const auto byte = static_cast<unsigned char>(bytes[i + consumed]);
            const bool inRange =
                consumed == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
            if (!inRange) {
                valid = false;
                break;
            }
            // Six more payload bits per byte: D9 84 starts as 0x19 and becomes 0x19 << 6 | 0x04,
            // which is U+0644.
            value = (value << 6) | (byte & 0x3F);
        }
        out.push_back(valid ? value : kReplacementCharacter);
        i += consumed;
    }
    return out;
}

void AppendUtf8(char32_t c, std::string& out) {
    // Replaced before the length is chosen, so the substitute takes the three-byte branch like any
    // other code point of its size.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    // Three bytes are enough for any code point below U+10000; longer ones may make the string
    // grow.
    out.reserve(codePoints.size() * 3);
    for (char32_t c : codePoints) AppendUtf8(c, out);
    return out;
}

}  // namespace platform::arabic
