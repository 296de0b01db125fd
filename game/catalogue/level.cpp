/*
 * Parses a chart document and checks it before handing it over. The overloads differ only in how
 * much memory they let the reader touch, and all end in one function that fills a local chart and
 * moves it out once every check has passed.
 */
#include "game/catalogue/level.h"

#include "game/catalogue/chart_reader.h"

namespace {
bool ReadLevel(std::string_view text, size_t readable, Level& out, std::string* error) {
    Level level;
    chart_reader::BadNote badNote;
    std::string message;
    if (!chart_reader::Read(text, readable, level, badNote, message)) {
        if (error) *error = "chart: " + message;
        return false;
    }
    // Every reader walks the three lists by one index; lists of unequal length would send it past
    // the end of the shorter ones.
    const size_t n = level.noteNumbers.size();
    if (level.timeStamps.size() != n || level.lengths.size() != n) {
        if (error)
            *error = "chart \"" + level.slug +
                     "\": noteNumbers, timeStamps and lengths differ in length (" +
                     std::to_string(n) + ", " + std::to_string(level.timeStamps.size()) + ", " +
                     std::to_string(level.lengths.size()) + ")";
        return false;
    }
    // Judged after the lengths, so a chart with both faults reports the lengths; by now the slug
    // has been parsed and can name the chart.
    if (badNote.found) {
        if (error)
            *error = "chart \"" + level.slug + "\": noteNumbers[" + std::to_string(badNote.index) +
                     "] is " + badNote.text + ", not a note number 0-127";
        return false;
    }
    out = std::move(level);
    return true;
}
}  // namespace

bool ReadLevelJson(std::string_view text, Level& out, std::string* error) {
    return ReadLevel(text, text.size(), out, error);
}
bool ReadLevelJson(const std::string& text, Level& out, std::string* error) {
    return ReadLevel(text, text.capacity(), out, error);
}
// Without this overload a string literal would convert equally well to both others and the call
// would be ambiguous.
bool ReadLevelJson(const char* text, Level& out, std::string* error) {
    return ReadLevelJson(std::string_view(text), out, error);
}
