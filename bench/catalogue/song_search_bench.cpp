// The song search as the menu runs it on every key press: 1,000 titles, each with two artists,
// matched against what a player types.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/catalogue/song_search.h"

namespace {

// Titles of two or three words drawn from our own, with their hamzas, diacritics and tatweel.
SongSearch ThousandSongs() {
    const std::vector<std::string> words = {
        "فرح",   "شعبي",  "يا",    "حلاوة", "الدُّنيا",      "موج", "إسكندرية", "قلبي",
        "اتكسر", "ولاد",  "البلد", "خاين",  "العشرة",      "بطل", "الحارة",   "ليلة",
        "الحنة", "عيونك", "سهرة",  "على",   "النيل",       "زار", "أول",      "خطوة",
        "نسمة",  "عصاري", "مصطفى", "سائق",  "الـتـاكـسـي", "٣",   "ليالي",    "آمال"};
    const std::vector<std::pair<std::string, std::string>> artists = {
        {"نور الصباح", "nour"},      {"أدهم الشاذلي", "adham"},   {"سميرة البحيري", "samira"},
        {"حمادة الطبال", "hamada"},  {"فوزي المزيكاتي", "fawzy"}, {"دينا فاروق", "dina"},
        {"شكري أبو الليل", "shokry"}};
    SongSearch search;
    for (size_t i = 0; i < 1000; ++i) {
        SongSearch::Song song;
        // Song 0 takes words 0 and 3, plus word 5 as its third. The first two words never match,
        // because their indices differ by 6i + 3, which is odd, while the list has 32 words.
        // Titles repeat every 96 songs; adding or removing words changes both facts.
        song.title = words[i % words.size()] + " " + words[(i * 7 + 3) % words.size()];
        if (i % 3 == 0) song.title += " " + words[(i * 13 + 5) % words.size()];
        song.slug = "song-" + std::to_string(i);
        // Song 1 gets artists 1 and 0. Song 3 gets artist 3 from both formulas, so that one is
        // listed twice. Name and slug are pushed together to keep the two lists in step.
        for (size_t a : {i % artists.size(), (i * 5 + 2) % artists.size()}) {
            song.artistNames.push_back(artists[a].first);
            song.artistSlugs.push_back(artists[a].second);
        }
        search.Add(song);
    }
    return search;
}

// The index is built before the loop, so only matching and counting the flags are timed. `found`
// restarts on each pass and reports one search's hits, not a running total.
void MatchThousandTitles(benchmark::State& state, const char* query) {
    const SongSearch search = ThousandSongs();
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<bool> flags = search.Match(query);
        found = 0;
        for (bool f : flags) found += f;
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}
// The title word is spelled with a hamza under its first letter and a teh marbuta at its end; the
// query has a bare alef and a heh, so it matches only if those letters are folded.
BENCHMARK_CAPTURE(MatchThousandTitles, ArabicWithFoldedLetters, "اسكندريه")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MatchThousandTitles, LatinSpelling, "7alawa")->Unit(benchmark::kMicrosecond);
// The two words belong to different fields, a title word and an artist's slug.
BENCHMARK_CAPTURE(MatchThousandTitles, TitleAndArtist, "farah shokry")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MatchThousandTitles, NoMatch, "alexandria")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MatchThousandTitles, FirstLetter, "ف")->Unit(benchmark::kMicrosecond);

// Building the index once, when the menu opens.
void IndexThousandTitles(benchmark::State& state) {
    // Each pass also pays for composing the titles and destroying the index, not just for the
    // calls to Add.
    for (auto _ : state) benchmark::DoNotOptimize(ThousandSongs().size());
}
BENCHMARK(IndexThousandTitles)->Unit(benchmark::kMicrosecond);

}  // namespace
