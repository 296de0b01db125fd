/*
 * Works out a title and an artist from a song's raw bytes and, where those give no title, from its
 * file name. ReadSongTags tries the sources in order of priority: the ID3v2 reader runs first, the
 * ID3v1 reader fills only fields still empty, and the file name comes last. Each decoder builds
 * its output through AppendUtf8, so that one function decides which characters are dropped. Trim
 * then strips and shortens a value before it is stored.
 */
#include "game/catalogue/song_tags.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr size_t kMostBytes = 80;

// Appends nothing for a control character, a surrogate half or a value past U+10FFFF, so callers
// can pass on whatever they decoded. U+0641 becomes D9 81: 0xC0 | 0x19, then 0x80 | 0x01.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Valid UTF-8 sequences kept, anything else dropped.
std::string CleanUtf8(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        const int extra = b < 0x80         ? 0
                          : (b >> 5) == 6  ? 1
                          : (b >> 4) == 14 ? 2
                          : (b >> 3) == 30 ? 3
                                           : -1;
        // Skipping a sequence that would run past the end keeps the reads in the loop below inside
        // the text.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            ++i;
            continue;
        }
        uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            ok &= (n & 0xC0) == 0x80;
            c = (c << 6) | (n & 0x3F);
        }
        // The smallest value each length may carry: C0 AF has the right shape but decodes to 0x2F,
        // below 0x80, so it is dropped.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (ok && c >= least[extra]) AppendUtf8(out, c);
        // After a broken sequence only its lead byte is skipped, so a plain letter right behind it
        // is still read.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string Latin1(std::string_view text) {
    std::string out;
    for (char ch : text) AppendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

// A byte order mark overrides bigEndian and is removed. A zero unit ends the text, and an odd last
// byte is ignored.
std::string Utf16(std::string_view text, bool bigEndian) {
    if (text.size() >= 2) {
        const auto a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
        if (a == 0xFF && b == 0xFE)
            bigEndian = false, text.remove_prefix(2);
        else if (a == 0xFE && b == 0xFF)
            bigEndian = true, text.remove_prefix(2);
    }
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto a = static_cast<unsigned char>(text[i]),
                   b = static_cast<unsigned char>(text[i + 1]);
        uint32_t c = bigEndian ? (a << 8 | b) : (b << 8 | a);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < text.size()) {
            const auto x = static_cast<unsigned char>(text[i + 2]),
                       y = static_cast<unsigned char>(text[i + 3]);
            const uint32_t low = bigEndian ? (x << 8 | y) : (y << 8 | x);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // uses up the low half; a high half without its partner goes to AppendUtf8 alone
                // and is dropped.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Trim(std::string text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '_'; };
    while (!text.empty() && space(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && space(text[start])) ++start;
    text.erase(0, start);
    // Cut at a whole character, never inside one.
    if (text.size() > kMostBytes) {
        // text[end] is the first byte cut off. If a two-byte letter fills bytes 79 and 80, end
        // steps back to 79 and the whole letter goes.
        size_t end = kMostBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    return text;
}

// The first byte of a text frame names its encoding; a value other than 0, 1 or 2 is read as
// UTF-8.
std::string FrameText(std::string_view body) {
    if (body.empty()) return "";
    const int encoding = static_cast<unsigned char>(body[0]);
    body.remove_prefix(1);
    switch (encoding) {
        case 0:
            return Latin1(body.substr(0, body.find('\0')));
        case 1:
            return Utf16(body, false);
        case 2:
            return Utf16(body, true);
        default:
            return CleanUtf8(body.substr(0, body.find('\0')));
    }
}

// Seven bits count in each byte: 00 00 02 01 is 2 * 128 + 1 = 257. The caller must supply at least
// four bytes.
uint32_t Syncsafe(std::string_view b) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 7 | (static_cast<unsigned char>(b[i]) & 0x7F);
    return v;
}

uint32_t BigEndian(std::string_view b, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = v << 8 | static_cast<unsigned char>(b[i]);
    return v;
}

void ReadId3v2(std::string_view bytes, SongTags& tags) {
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3") return;
    const int version = static_cast<unsigned char>(bytes[3]);
    if (version < 2 || version > 4) return;
    // The stated size is capped at the bytes present, so a truncated file still yields the frames
    // it holds.
    const size_t size = std::min<size_t>(Syncsafe(bytes.substr(6, 4)), bytes.size() - 10);
    std::string_view tag = bytes.substr(10, size);
    // An extended header (version 3 and 4) is skipped by its length.
    if (static_cast<unsigned char>(bytes[5]) & 0x40 && version >= 3 && tag.size() >= 4) {
        // Version 4 counts the four length bytes in the extended header's length, version 3 does
        // not, hence the + 4.
        const size_t skip = version == 4 ? Syncsafe(tag) : BigEndian(tag, 4) + 4;
        tag.remove_prefix(std::min(skip, tag.size()));
    }
    const size_t idSize = version == 2 ? 3 : 4, headerSize = version == 2 ? 6 : 10;
    // A zero byte where a frame id should start is padding, which ends the frames.
    while (tag.size() >= headerSize && tag[0] != '\0') {
        const std::string_view id = tag.substr(0, idSize);
        const size_t length = version == 2   ? BigEndian(tag.substr(3), 3)
                              : version == 4 ? Syncsafe(tag.substr(4))
                                             : BigEndian(tag.substr(4), 4);
        // The loop condition keeps this subtraction from wrapping below zero. A frame longer than
        // the rest of the tag ends the reading, and what was found before it stays.
        if (length > tag.size() - headerSize) break;
        const std::string_view body = tag.substr(headerSize, length);
        if (id == "TIT2" || id == "TT2") tags.title = Trim(FrameText(body));
        if (id == "TPE1" || id == "TP1") tags.artist = Trim(FrameText(body));
        tag.remove_prefix(headerSize + length);
    }
}

void ReadId3v1(std::string_view bytes, SongTags& tags) {
    if (bytes.size() < 128) return;
    const std::string_view tag = bytes.substr(bytes.size() - 128);
    if (tag.substr(0, 3) != "TAG") return;
    auto field = [](std::string_view f) { return Trim(Latin1(f.substr(0, f.find('\0')))); };
    // The fields are 30 bytes wide, padded with zeros or spaces, and are used only where the newer
    // tag gave nothing.
    if (tags.title.empty()) tags.title = field(tag.substr(3, 30));
    if (tags.artist.empty()) tags.artist = field(tag.substr(33, 30));
}

}  // namespace

SongTags ReadSongTags(std::string_view bytes, std::string_view fileName) {
    SongTags tags;
    ReadId3v2(bytes, tags);
    ReadId3v1(bytes, tags);
    // An artist found without a title is kept, and only the title then comes from the file name.
    if (!tags.title.empty()) return tags;
    const size_t slash = fileName.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
    // A dot in first place is part of the name, not the start of an extension.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    name = CleanUtf8(name);
    // The first separator splits the name: "A - B - C" gives artist "A" and title "B - C".
    if (const size_t dash = name.find(" - "); dash != std::string::npos) {
        if (tags.artist.empty()) tags.artist = Trim(name.substr(0, dash));
        tags.title = Trim(name.substr(dash + 3));
    } else {
        tags.title = Trim(name);
    }
    return tags;
}
