#include <benchmark/benchmark.h>

#include <string>

#include "platform/arabic/right_to_left_layout.h"
#include "platform/arabic/shaper.h"
#include "platform/arabic/utf8.h"

namespace {

// About as long as the game's longest screens (the tutorial and the quest descriptions), with
// diacritics, digits, Latin names, punctuation and line breaks, so every path of the shaper runs.
const std::string kParagraphs =
    "أهلاً بيك في Zarvello! اللعبة بسيطة: النوتات بتنزل في أربع حارات، وانت تدوس عليها "
    "لما توصل للخط اللي تحت. كل ما تدوس في الوقت الصح، السكور بيزيد والكومبو بيكبر.\n"
    "لو فوّت نوتات كتير ورا بعض، عداد التحذير هيعلى، ولو وصل للآخر هتخسر الأغنية. "
    "متقلقش، تقدر تكمّل بعد ما تتفرج على إعلان، أو تبدأ من الأول بحياة جديدة.\n"
    "الحياة بترجع لوحدها كل 30 دقيقة، وعندك 5 حيوات بالكتير. العملات اللي بتلمّها "
    "في الحارات بتفتح بيها أغاني جديدة، والجواهر بتفتح الأغاني الصعبة على طول.\n"
    "كل يوم تدخل فيه اللعبة بتاخد هدية: 100 عملة، جوهرة، أو أسبوع كامل من العضوية "
    "الذهبية (VIP) اللي بتفتح كل الأغاني. خلّص المهمات عشان تكسب أكتر!\n"
    "نصيحة: شغّل السماعات، وركّز على الإيقاع مش على الشاشة بس. بالتوفيق يا بطل، "
    "ووريّنا هتجيب كام نجمة في أول أغنية!";

// The same kind of screen written fully vowelled, as the tutorial's and the daily reward's lines
// are: a mark after nearly every letter, five lines, digits and a Latin name.
const std::string kVowelled =
    "أَهْلاً بِيك فِي Zarvello! النُّوتَات بِتِنْزِل فِي 4 حَارَات، وَإِنْتَ تِدُوس عَلِيهَا لَمَّا "
    "تُوصَل لِلْخَطّ اللِّي تَحْت.\n"
    "كُلّ مَا تِدُوس فِي الوَقْت الصَّحّ، السُّكُور بِيِزِيد وِالكُومْبُو بِيِكْبَر، وَلَوْ جِبْت 3 "
    "نُجُوم هَتَاخُد 100 عُمْلَة.\n"
    "الحَيَاة بِتِرْجَع لِوَحْدَهَا كُلّ 30 دَقِيقَة، وَعَنْدَك 5 حَيَوَات بِالكِتِير؛ لَوْ خِلْصُوا "
    "اسْتَنَّى شُوَيَّة أَوْ اتْفَرَّج عَلَى إِعْلَان.\n"
    "كُلّ يُوم بِتِدْخُل فِيه اللُّعْبَة بِتَاخُد هِدِيَّة: 50 عُمْلَة، جَوْهَرَة، أَوْ 7 أَيَّام مِن "
    "العُضْوِيَّة الدَّهَبِيَّة (VIP).\n"
    "نَصِيحَة: شَغَّل السَّمَّاعَات وِرَكِّز عَلَى الإِيقَاع، مِش عَلَى الشَّاشَة بَسّ. بِالتَّوْفِيق "
    "يَا بَطَل!";

void BM_Fix(benchmark::State& state, const std::string& text, bool showTashkeel) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::arabic::Fix(text, showTashkeel, true));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["chars"] = static_cast<double>(platform::arabic::DecodeUtf8(text).size());
}
BENCHMARK_CAPTURE(BM_Fix, tutorial / tashkeel, kParagraphs, true);
BENCHMARK_CAPTURE(BM_Fix, tutorial / bare, kParagraphs, false);
BENCHMARK_CAPTURE(BM_Fix, vowelled / tashkeel, kVowelled, true);
BENCHMARK_CAPTURE(BM_Fix, vowelled / bare, kVowelled, false);

// The score counter is shaped on every hit, the most frequent call in play.
void BM_FixScoreCounter(benchmark::State& state) {
    int score = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::arabic::Fix(std::to_string(score), true, true));
        score += 37;
    }
}
BENCHMARK(BM_FixScoreCounter);

// Wrapping a paragraph for the right-to-left widget shapes every candidate line once.
void BM_LayoutRightToLeft(benchmark::State& state) {
    const auto width = [](std::string_view shaped) {
        return static_cast<float>(platform::arabic::DecodeUtf8(shaped).size()) * 18.0f;
    };
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::arabic::LayoutRightToLeft(kParagraphs, 900.0f, width));
    }
}
BENCHMARK(BM_LayoutRightToLeft);

}  // namespace
