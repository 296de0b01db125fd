// The chart reader: any text gives a chart or a message, and a chart read back from what it
// writes is the same chart, written the same way.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/catalogue/level.h"

namespace {
// Equality that also accepts NaN in the same place: {1.5, NaN} matches {1.5, NaN}, which the
// vector's own == would deny because NaN never equals itself.
bool SameNumbers(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Level level;
    std::string error;
    if (!ReadLevelJson(text, level, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused chart says why");
        return 0;
    }
    // One note is spread over three parallel lists, so an index valid in one must be valid in the
    // others.
    FUZZ_CHECK(level.noteNumbers.size() == level.timeStamps.size() &&
                   level.noteNumbers.size() == level.lengths.size(),
               "the three lists are one entry each");
    for (int32_t n : level.noteNumbers) FUZZ_CHECK(n >= 0 && n <= 127, "note numbers 0-127");
    const std::string written = WriteLevelJson(level);
    Level again;
    FUZZ_CHECK(ReadLevelJson(written, again, &error), "what the writer writes reads back");
    // Slug and note numbers must match exactly; the times go through SameNumbers because of NaN.
    FUZZ_CHECK(again.slug == level.slug && again.noteNumbers == level.noteNumbers &&
                   SameNumbers(again.timeStamps, level.timeStamps) &&
                   SameNumbers(again.lengths, level.lengths),
               "a chart read back equals itself");
    // Stricter than the comparison above: 0.0 and -0.0 are equal as numbers but could be written
    // differently.
    FUZZ_CHECK(WriteLevelJson(again) == written, "and is written the same way again");
    return 0;
}
