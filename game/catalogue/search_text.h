#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text as players type it into the song search, made comparable.
namespace search_text {

// Folds the spellings players mix up into one: every alef form (أ إ آ ٱ) to ا, ة to ه, ى to ي, the
// hamza seats ؤ and ئ to و and ي (a lone ء is dropped), the Persian ی and ک to ي and ك;
// diacritics and tatweel removed; Arabic-Indic and Persian digits to 0-9; Latin letters to lower
// case. Anything that is neither a letter nor a digit separates words; the result is the words
// joined by single spaces. Invalid UTF-8 is dropped.
std::string Normalise(std::string_view text);

// Splits normalised text at its spaces.
std::vector<std::string> Words(std::string_view normalised);

// The sound skeleton of a word, for finding an Arabic title by its Latin spelling: one class per
// consonant (the Latin "sh", "kh", "gh", "th", "dh" and the chat-alphabet digits 2, 3, 5, 7 are
// consonants too), vowels left out, a doubled consonant once.
struct SoundToken {
    uint32_t classes = 0;   // bit set of the sound classes it can be (see search_text.cpp)
    bool optional = false;  // a letter a Latin spelling often leaves out (ا و ي ع ق ه)
    bool wordStart = false;
    bool wordEnd = false;
};

// The skeleton of Latin text: every token is required. Empty when the text has no Latin letter.
std::vector<SoundToken> LatinSkeleton(std::string_view normalisedWord);
// The skeleton of normalised Arabic text over all its words, each marked where it starts and ends.
std::vector<SoundToken> ArabicSkeleton(std::string_view normalised);

// Whether `latin` spells the start of a word of `arabic` (all of the word when `latin` has a
// single token, so that "ya" finds يا but not every word that begins with ي).
bool SpellsWordStart(const std::vector<SoundToken>& latin, const std::vector<SoundToken>& arabic);

}  // namespace search_text
