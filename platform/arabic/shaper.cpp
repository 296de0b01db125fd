#include "platform/arabic/shaper.h"

#include <fribidi.h>

#include <vector>

#include "platform/arabic/utf8.h"

namespace platform::arabic {
namespace {

// Shaping (mirrored brackets, presentation forms, lam-alef ligatures), and each mark moved after
// its letter: the renderer draws left to right and attaches a mark to the glyph before it.
constexpr FriBidiFlags kFlags = FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_REORDER_NSM |
                                FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA;

// Invisible characters that have done their work once the line is shaped and ordered. FriBidi
// leaves U+FEFF where the alef of a lam-alef ligature was; the directional marks and joiners only
// steer ordering and joining, and a font without glyphs for them would draw boxes.
bool IsDroppedAfterShaping(FriBidiChar c) {
    return c == 0xFEFF || c == 0x200C || c == 0x200D || c == 0x200E || c == 0x200F || c == 0x061C ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Buffers reused from call to call: the game shapes every counter update, and allocating six
// vectors per call would dominate the cost for short texts. Their contents never carry over.
struct LineBuffers {
    std::vector<FriBidiChar> chars;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiArabicProp> joining;
};

bool IsAlefAfterLam(char32_t c) { return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627; }

// The letters of the line as FriBidi must see them. Lam and alef always join into one ligature,
// but FriBidi only joins them when they touch, so the marks of a vowelled lam ("لَا") move behind
// the alef and sit on the ligature; left in place they would split it into two letters.
void CollectLetters(std::u32string_view line, bool showTashkeel, std::vector<FriBidiChar>& chars) {
    chars.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (IsTashkeel(c)) {
            if (showTashkeel) chars.push_back(static_cast<FriBidiChar>(c));
            continue;
        }
        chars.push_back(static_cast<FriBidiChar>(c));
        if (c != 0x0644) continue;
        size_t next = i + 1;
        while (next < line.size() && IsTashkeel(line[next])) ++next;
        if (next == i + 1 || next == line.size() || !IsAlefAfterLam(line[next])) continue;
        chars.push_back(static_cast<FriBidiChar>(line[next]));
        if (showTashkeel) chars.insert(chars.end(), line.begin() + i + 1, line.begin() + next);
        i = next;
    }
}

void ShapeLine(std::u32string_view line, bool showTashkeel, bool useHinduNumbers,
               LineBuffers& buffers, std::u32string& out) {
    auto& chars = buffers.chars;
    CollectLetters(line, showTashkeel, chars);
    const auto length = static_cast<FriBidiStrIndex>(chars.size());
    if (length == 0) return;
    buffers.types.resize(chars.size());
    buffers.brackets.resize(chars.size());
    buffers.levels.resize(chars.size());
    buffers.joining.resize(chars.size());

    fribidi_get_bidi_types(chars.data(), length, buffers.types.data());
    fribidi_get_bracket_types(chars.data(), length, buffers.types.data(), buffers.brackets.data());
    // Forced right to left: with automatic direction a line that opens with a Latin word
    // ("Zarvello هيه") would be laid out as a left-to-right line.
    FriBidiParType baseDirection = FRIBIDI_PAR_RTL;
    const FriBidiLevel maxLevel =
        fribidi_get_par_embedding_levels_ex(buffers.types.data(), buffers.brackets.data(), length,
                                            &baseDirection, buffers.levels.data());
    bool ordered = maxLevel != 0;
    if (ordered) {
        fribidi_get_joining_types(chars.data(), length, buffers.joining.data());
        fribidi_join_arabic(buffers.types.data(), length, buffers.levels.data(),
                            buffers.joining.data());
        fribidi_shape(kFlags, buffers.levels.data(), length, buffers.joining.data(), chars.data());
        ordered = fribidi_reorder_line(kFlags, buffers.types.data(), length, 0, baseDirection,
                                       buffers.levels.data(), chars.data(), nullptr) != 0;
    }
    // FriBidi fails only when it cannot allocate; the text then goes out in reading order, which
    // is still legible letter by letter, rather than not at all.
    if (!ordered) CollectLetters(line, showTashkeel, chars);
    for (FriBidiChar c : chars) {
        if (IsDroppedAfterShaping(c)) continue;
        // After ordering, not before: U+0660-U+0669 are Arabic numbers to the bidi algorithm and
        // would order differently from European digits next to signs and separators.
        if (useHinduNumbers && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        out.push_back(static_cast<char32_t>(c));
    }
}

}  // namespace

bool IsTashkeel(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08E1) ||
           (c >= 0x08E3 && c <= 0x08FF) ||
           // Spacing and medial presentation forms of the harakat, for text that arrives shaped.
           (c >= 0xFE70 && c <= 0xFE72) || c == 0xFE74 || (c >= 0xFE76 && c <= 0xFE7F);
}

std::string Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers) {
    // Decoded by us, so FriBidi only ever sees whole code points: its own UTF-8 reader runs past
    // the end of a truncated sequence.
    const std::u32string logical = DecodeUtf8(text);
    thread_local LineBuffers buffers;
    std::u32string visual;
    visual.reserve(logical.size());
    size_t start = 0;
    while (true) {
        const size_t end = logical.find(U'\n', start);
        std::u32string_view line(logical);
        line = line.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        // A line typed on Windows keeps its carriage return at its end instead of having it
        // ordered into the line as a right-to-left paragraph separator.
        const bool carriageReturn = !line.empty() && line.back() == U'\r';
        if (carriageReturn) line.remove_suffix(1);
        ShapeLine(line, showTashkeel, useHinduNumbers, buffers, visual);
        if (carriageReturn) visual.push_back(U'\r');
        if (end == std::u32string::npos) break;
        visual.push_back(U'\n');
        start = end + 1;
    }
    return EncodeUtf8(visual);
}

}  // namespace platform::arabic
