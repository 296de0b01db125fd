#include "game/catalogue/search_text.h"

namespace search_text {

namespace {

// Reads one code point; an invalid or truncated sequence gives 0 and skips one byte.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x06 ? 1
                      : (lead >> 4) == 0x0E ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) {
        ++i;
        return 0;
    }
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0;
        }
        c = c << 6 | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsDiacritic(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) ||
           (c >= 0x0610 && c <= 0x061A);
}

// The letter a code point is folded to; 0 drops it, U' ' separates words.
char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    if (c >= 0x0660 && c <= 0x0669) return c - 0x0660 + '0';
    if (c >= 0x06F0 && c <= 0x06F9) return c - 0x06F0 + '0';
    if (IsDiacritic(c) || c == 0x0640) return 0;  // tatweel only stretches a joint
    switch (c) {
        case 0x0622:
        case 0x0623:
        case 0x0625:
        case 0x0671:
        case 0x0672:
        case 0x0673:
            return 0x0627;  // alef
        case 0x0629:
            return 0x0647;  // taa marbuta as haa
        case 0x0649:
        case 0x06CC:
        case 0x0626:
            return 0x064A;  // alef maqsura, Persian yeh, ئ
        case 0x0624:
            return 0x0648;  // ؤ as waw
        case 0x06A9:
            return 0x0643;  // Persian kaf
        case 0x0621:
            return 0;  // a lone hamza is often not typed at all
        default:
            break;
    }
    if (c >= 0x0621 && c <= 0x064A) return c;
    if (c == 0x200C || c == 0x200D) return 0;  // zero-width joiners inside a word
    return U' ';
}

// Sound classes, one bit each.
enum Sound : uint32_t {
    kB,
    kT,
    kD,
    kR,
    kZ,
    kS,
    kF,
    kQ,
    kK,
    kL,
    kM,
    kN,
    kH,
    kW,
    kY,
    kG,
    kJ,
    kSh,
    kKh,
    kGh,
    kTh,
    kDh,
    kHamza,
    kAin,
    kSoundCount
};
constexpr uint32_t Bit(Sound s) { return 1u << s; }

struct ArabicSound {
    char32_t letter;
    uint32_t classes;
    bool optional;
};
// How Egyptian players spell each letter in Latin letters.
constexpr ArabicSound kArabicSounds[] = {
    {0x0627, Bit(kHamza), true},                                // ا: a vowel, or the 2 of a hamza
    {0x0628, Bit(kB), false},                                   // ب
    {0x062A, Bit(kT), false},                                   // ت
    {0x062B, Bit(kTh) | Bit(kT) | Bit(kS), false},              // ث
    {0x062C, Bit(kG) | Bit(kJ), false},                         // ج: g in Cairo, j elsewhere
    {0x062D, Bit(kH), false},                                   // ح: h, or 7
    {0x062E, Bit(kKh) | Bit(kK), false},                        // خ: kh, or 5
    {0x062F, Bit(kD), false},                                   // د
    {0x0630, Bit(kDh) | Bit(kZ) | Bit(kD), false},              // ذ
    {0x0631, Bit(kR), false},                                   // ر
    {0x0632, Bit(kZ), false},                                   // ز
    {0x0633, Bit(kS), false},                                   // س
    {0x0634, Bit(kSh), false},                                  // ش
    {0x0635, Bit(kS), false},                                   // ص
    {0x0636, Bit(kD) | Bit(kDh), false},                        // ض
    {0x0637, Bit(kT), false},                                   // ط
    {0x0638, Bit(kZ) | Bit(kDh), false},                        // ظ
    {0x0639, Bit(kAin), true},                                  // ع: 3, or a vowel
    {0x063A, Bit(kGh) | Bit(kG), false},                        // غ
    {0x0641, Bit(kF), false},                                   // ف
    {0x0642, Bit(kQ) | Bit(kK) | Bit(kG) | Bit(kHamza), true},  // ق: q, k, g, 2, or a vowel
    {0x0643, Bit(kK), false},                                   // ك
    {0x0644, Bit(kL), false},                                   // ل
    {0x0645, Bit(kM), false},                                   // م
    {0x0646, Bit(kN), false},                                   // ن
    {0x0647, Bit(kH) | Bit(kT), true},  // ه (and ة): h, the t of "halawet", or a vowel
    {0x0648, Bit(kW), true},            // و: w, or the vowel o/u
    {0x064A, Bit(kY), true},            // ي: y, or the vowel i/e
};

bool IsLatinVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

uint32_t LatinSound(char c, char next, size_t& skip) {
    skip = 0;
    if (next == 'h') {
        skip = 1;
        switch (c) {
            case 's':
            case 'c':
                return Bit(kSh);
            case 'k':
                return Bit(kKh);
            case 'g':
                return Bit(kGh);
            case 't':
                return Bit(kTh);
            case 'd':
                return Bit(kDh);
            default:
                skip = 0;
                break;
        }
    }
    switch (c) {
        case 'b':
        case 'p':
            return Bit(kB);
        case 't':
            return Bit(kT);
        case 'd':
            return Bit(kD);
        case 'r':
            return Bit(kR);
        case 'z':
            return Bit(kZ);
        case 's':
            return Bit(kS);
        case 'f':
        case 'v':
            return Bit(kF);
        case 'q':
            return Bit(kQ);
        case 'k':
        case 'c':
            return Bit(kK);
        case 'l':
            return Bit(kL);
        case 'm':
            return Bit(kM);
        case 'n':
            return Bit(kN);
        case 'h':
        case '7':
            return Bit(kH);
        case 'w':
            return Bit(kW);
        case 'y':
            return Bit(kY);
        case 'g':
            return Bit(kG);
        case 'j':
            return Bit(kJ);
        case '2':
            return Bit(kHamza);
        case '3':
            return Bit(kAin);
        case '5':
            return Bit(kKh);
        case '6':
            return Bit(kT);
        case '8':
            return Bit(kGh);
        case '9':
            return Bit(kQ);
        default:
            return 0;
    }
}

}  // namespace

std::string Normalise(std::string_view text) {
    std::string out;
    bool space = true;  // no space at the start, nor two in a row
    for (size_t i = 0; i < text.size();) {
        const char32_t c = Fold(NextCodePoint(text, i));
        if (c == 0) continue;
        if (c == U' ') {
            if (!space) out += ' ';
            space = true;
            continue;
        }
        Append(out, c);
        space = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> Words(std::string_view normalised) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < normalised.size()) {
        size_t end = normalised.find(' ', start);
        if (end == std::string_view::npos) end = normalised.size();
        if (end > start) words.emplace_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::vector<SoundToken> LatinSkeleton(std::string_view word) {
    std::vector<SoundToken> tokens;
    bool anyLetter = false;
    bool adjacent = false;  // the last letter read was a consonant: "nn" is one n, "lil" two l
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        anyLetter |= c >= 'a' && c <= 'z';
        if (IsLatinVowel(c)) {
            adjacent = false;
            continue;
        }
        size_t skip = 0;
        const uint32_t sound = LatinSound(c, i + 1 < word.size() ? word[i + 1] : '\0', skip);
        i += skip;
        if (!sound) continue;
        if (!(adjacent && tokens.back().classes == sound))
            tokens.push_back({sound, false, false, false});
        adjacent = true;
    }
    if (!anyLetter) tokens.clear();  // a number, not a spelling
    return tokens;
}

std::vector<SoundToken> ArabicSkeleton(std::string_view normalised) {
    std::vector<SoundToken> tokens;
    bool wordStart = true;
    size_t wordBegin = 0;  // token index of the current word's first letter
    std::string_view word = normalised;
    for (size_t i = 0; i < normalised.size();) {
        if (wordStart) {
            word = normalised.substr(i, normalised.find(' ', i) - i);
            wordBegin = tokens.size();
        }
        const char32_t c = NextCodePoint(normalised, i);
        if (c == U' ') {
            if (!tokens.empty()) tokens.back().wordEnd = true;
            wordStart = true;
            continue;
        }
        // Players write the article apart ("el balad" for البلد): the letter after it starts a
        // word too.
        if (tokens.size() == wordBegin + 2 && word.size() > 4 &&
            word.substr(0, 4) == "\u0627\u0644") {
            wordStart = true;
        }
        for (const ArabicSound& s : kArabicSounds)
            if (s.letter == c) {
                // A doubled letter (its shadda not written) sounds once.
                if (!wordStart && !tokens.empty() && tokens.back().classes == s.classes) break;
                tokens.push_back({s.classes, s.optional, wordStart, false});
                wordStart = false;
                break;
            }
    }
    if (!tokens.empty()) tokens.back().wordEnd = true;
    return tokens;
}

namespace {

// The walk of SpellsWordStart over the bits of one word, for skeletons of fewer than 64 sounds
// (every title we know of): no allocation, a few operations a sound.
bool SpellsWordStartInBits(const std::vector<SoundToken>& latin,
                           const std::vector<SoundToken>& arabic) {
    const size_t n = arabic.size();
    uint64_t starts = 0, optional = 0;
    for (size_t i = 0; i < n; ++i) {
        starts |= uint64_t{arabic[i].wordStart} << i;
        optional |= uint64_t{arabic[i].optional} << i;
    }
    auto skipOptional = [optional](uint64_t at) {
        for (;;) {
            const uint64_t more = at | (at & optional) << 1;
            if (more == at) return at;
            at = more;
        }
    };
    uint64_t at = skipOptional(starts);
    for (const SoundToken& sound : latin) {
        uint64_t spelling = 0;
        for (size_t i = 0; i < n; ++i)
            spelling |= uint64_t{(arabic[i].classes & sound.classes) != 0} << i;
        at = (at & spelling) << 1;
        if (!at) return false;
        at = skipOptional(at);
    }
    return latin.size() > 1 || (at & (starts | uint64_t{1} << n)) != 0;
}

}  // namespace

bool SpellsWordStart(const std::vector<SoundToken>& latin, const std::vector<SoundToken>& arabic) {
    if (latin.empty()) return false;
    const size_t n = arabic.size();
    if (n < 64) return SpellsWordStartInBits(latin, arabic);
    // at[i]: the Latin tokens read so far are spelled by the Arabic ones before i. A spelling
    // starts at a word and may run on into the next ("yahalawa" for يا حلاوة).
    std::vector<char> at(n + 1, 0), next(n + 1, 0);
    auto skipOptional = [&](std::vector<char>& v) {
        for (size_t i = 0; i < n; ++i)
            if (v[i] && arabic[i].optional) v[i + 1] = 1;
    };
    for (size_t i = 0; i < n; ++i) at[i] = arabic[i].wordStart;
    skipOptional(at);
    for (const SoundToken& sound : latin) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t i = 0; i < n; ++i)
            if (at[i] && (arabic[i].classes & sound.classes)) next[i + 1] = any = 1;
        if (!any) return false;
        at.swap(next);
        skipOptional(at);
    }
    if (latin.size() > 1) return true;
    // One sound alone must be a whole word, up to its end or the next word's start.
    for (size_t i = 0; i <= n; ++i)
        if (at[i] && (i == n || arabic[i].wordStart)) return true;
    return false;
}

}  // namespace search_text
