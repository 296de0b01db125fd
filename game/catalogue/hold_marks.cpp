/*
 * Turns a hold list into marks grouped by slug, then applies one song's marks to its chart. Both
 * functions work on a local copy and move it to the caller at the very end, so a failure halfway
 * leaves the caller's data as it was.
 */
#include "game/catalogue/hold_marks.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// The lane is checked before it is narrowed to an int, so 4294967297 cannot pass as lane 1.
bool IsLane(const nlohmann::json& n) {
    // The JSON library stores a parsed integer without a minus sign as unsigned and a negative one
    // as signed, so each is compared in its own type.
    if (n.is_number_unsigned()) return n.get<uint64_t>() >= 1 && n.get<uint64_t>() <= 4;
    return n.get<int64_t>() >= 1 && n.get<int64_t>() <= 4;
}

}  // namespace

bool ReadHoldMarks(std::string_view json, std::map<std::string, std::vector<HoldMark>>& out,
                   std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "hold list: " + message;
        return false;
    };
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line tests.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("expected an object of slugs");
    std::map<std::string, std::vector<HoldMark>> marks;
    // A slug gets its entry with its first mark, so one with an empty array is absent from the
    // result.
    for (const auto& [slug, list] : doc.items()) {
        if (!list.is_array()) return fail(slug + ": expected an array of [timeSeconds, lane]");
        for (const auto& pair : list) {
            // The time may be whole or fractional, but the lane must be written as an integer:
            // [1.5, 2.0] is refused.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() ||
                !pair[1].is_number_integer())
                return fail(slug + ": expected [timeSeconds, lane], found " + pair.dump());
            if (!IsLane(pair[1])) return fail(slug + ": lane must be 1 to 4, found " + pair.dump());
            marks[slug].push_back({pair[0].get<double>(), pair[1].get<int>()});
        }
    }
    out = std::move(marks);
    return true;
}

bool MarkHolds(Level& level, const std::vector<HoldMark>& marks, std::string* error,
               double toleranceSeconds) {
    // The loops below use one index for all three lists, so equal lengths are required first.
    if (level.timeStamps.size() != level.noteNumbers.size() ||
        level.lengths.size() != level.noteNumbers.size()) {
        if (error) *error = "chart \"" + level.slug + "\": lists differ in length";
        return false;
    }
    std::vector<double> lengths = level.lengths;
    for (const HoldMark& mark : marks) {
        // Lane 3 gives 65 + 2 * 2 = 69.
        const int noteNumber = 65 + 2 * (mark.lane - 1);
        // An index one past the end means that no note has been found yet.
        size_t best = lengths.size();
        double bestDistance = toleranceSeconds;
        for (size_t i = 0; i < level.noteNumbers.size(); ++i) {
            const double distance = std::abs(level.timeStamps[i] - mark.timeSeconds);
            // The distance starts at the tolerance and shrinks with each match. Because equality
            // passes, a note exactly at the tolerance counts, and of two equally near notes the
            // later entry wins.
            if (level.noteNumbers[i] == noteNumber && distance <= bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best == lengths.size()) {
            if (error)
                *error = "chart \"" + level.slug + "\": no note in lane " +
                         std::to_string(mark.lane) + " at " + std::to_string(mark.timeSeconds) +
                         " s to make a hold";
            return false;
        }
        // A hold is a negative length: a note of length 0 would stay a tap note.
        if (lengths[best] == 0) {
            if (error)
                *error = "chart \"" + level.slug + "\": the note in lane " +
                         std::to_string(mark.lane) + " at " + std::to_string(mark.timeSeconds) +
                         " s has length 0, so it cannot be a hold note";
            return false;
        }
        // Taking the absolute value first keeps a repeated mark harmless: 5 becomes -5, and -5
        // stays -5, where a plain negation would turn the hold back into a tap.
        lengths[best] = -std::abs(lengths[best]);
    }
    level.lengths = std::move(lengths);
    return true;
}
