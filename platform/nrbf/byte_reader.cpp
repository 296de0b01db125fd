/*
 * Decodes numbers, strings and characters from a byte view, with Need as the gate in front of each
 * access to the bytes. The offset moves only after Need has agreed, and a recorded error makes
 * Need refuse from then on, so a refused read returns 0 or an empty string without moving.
 * LengthPrefixedString passes its bytes through SanitizeUtf8, so the text it returns is valid
 * UTF-8.
 */
#include "platform/nrbf/byte_reader.h"

namespace platform::nrbf {

// Returns false in every case, so a caller can record the error and leave in one statement.
bool ByteReader::Fail(std::string_view message) {
    if (error_.empty()) error_ = std::string(message) + " at byte " + std::to_string(offset_);
    return false;
}

bool ByteReader::Need(size_t count, std::string_view what) {
    if (!ok()) return false;
    // Compared with what is left instead of added to the offset, so a huge count cannot overflow.
    if (count <= remaining()) return true;
    return Fail("file ends inside " + std::string(what) + " (" + std::to_string(count) +
                " bytes needed, " + std::to_string(remaining()) + " left)");
}

uint8_t ByteReader::U8() {
    if (!Need(1, "a byte")) return 0;
    return static_cast<uint8_t>(bytes_[offset_++]);
}

uint64_t ByteReader::Bits(int byteCount) {
    if (!Need(static_cast<size_t>(byteCount), "a number")) return 0;
    uint64_t v = 0;
    // The first byte is the lowest: 34 12 read as two bytes gives 0x1234.
    for (int i = 0; i < byteCount; ++i)
        v |= uint64_t{static_cast<uint8_t>(bytes_[offset_ + i])} << (8 * i);
    offset_ += static_cast<size_t>(byteCount);
    return v;
}

int32_t ByteReader::I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4))); }

std::string ByteReader::LengthPrefixedString() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) {
            Fail("string length longer than 5 bytes");
            return {};
        }
        const uint8_t b = U8();
        if (!ok()) return {};
        // Seven bits per byte, lowest group first: AC 02 gives 44 + (2 << 7) = 300.
        length |= uint32_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) {
            // The fifth byte supplies bits 28 and up, so a value above 7 would reach bit 31.
            if (shift == 28 && b > 0x07) {
                Fail("string length above 2^31 - 1");
                return {};
            }
            break;
        }
    }
    if (!Need(length, "a string")) return {};
    std::string text = SanitizeUtf8(bytes_.substr(offset_, length));
    offset_ += length;
    return text;
}

uint32_t ByteReader::Utf8Char() {
    const uint8_t lead = U8();
    if (!ok()) return 0;
    int extra = 0;
    uint32_t code = lead;
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, code = lead & 0x07;
    else
        return Fail("invalid UTF-8 character"), 0;
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    for (int i = 0; i < extra; ++i) {
        const uint8_t b = U8();
        if (!ok()) return 0;
        if ((b & 0xC0) != 0x80) return Fail("invalid UTF-8 character"), 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    return code;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int extra = -1;
        uint32_t min = 0;
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1, min = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2, min = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3, min = 0x10000;
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
        // Masks off the length bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        uint32_t code = extra > 0 ? lead & (0x3Fu >> extra) : lead;
        for (int k = 1; valid && k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not characters.
        if (valid && extra > 0 &&
            (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (valid) {
            out.append(text.substr(i, static_cast<size_t>(extra) + 1));
            i += static_cast<size_t>(extra) + 1;
        } else {
            // Only the lead byte is given up, and scanning resumes at the next one, so E2 41
            // becomes U+FFFD followed by A.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace platform::nrbf
