#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::arabic {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Texts come from scene data, downloaded charts and the player's own input, so a broken byte
// sequence is expected now and then. Each maximal invalid subsequence (a stray continuation byte,
// a truncated sequence, an overlong form, a surrogate, a value past U+10FFFF) becomes one U+FFFD,
// the way browsers and editors show it, and decoding goes on with the next byte.
std::u32string DecodeUtf8(std::string_view bytes);

void AppendUtf8(char32_t codePoint, std::string& out);
std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace platform::arabic
