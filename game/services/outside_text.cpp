/*
 * Rebuilds the text in one pass over its code points, holding each space back until a letter
 * follows, so the ends trim themselves.
 */
#include "game/services/outside_text.h"

#include "platform/arabic/utf8.h"

namespace {

bool IsSpacing(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == U'\u0085' ||
           c == U'\u2028' || c == U'\u2029' || c == U' ';
}

// Controls (C0, DEL, C1) and the embedding, override and isolate marks of bidirectional text.
bool IsRemoved(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

std::string BoundedText(std::string_view text, size_t mostLetters) {
    std::u32string kept;
    bool pendingSpace = false;
    bool cut = false;
    for (char32_t c : platform::arabic::DecodeUtf8(text)) {
        // Tested before IsRemoved, which matches tabs and line breaks too and would join the words
        // around them.
        if (IsSpacing(c)) {
            pendingSpace = !kept.empty();
            continue;
        }
        if (IsRemoved(c)) continue;
        // A held space counts with its letter: with a limit of 3, "ab cd" stops at c (2 + 1 + 1 >
        // 3) and gives "ab…".
        if (kept.size() + (pendingSpace ? 1 : 0) + 1 > mostLetters) {
            cut = true;
            break;
        }
        if (pendingSpace) kept += U' ';
        pendingSpace = false;
        kept += c;
    }
    std::string out = platform::arabic::EncodeUtf8(kept);
    if (cut) out += "…";
    return out;
}
