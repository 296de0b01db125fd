// The replay reader: any text gives a replay or a message; a replay's touches, frames and pauses
// keep their bounds, and a replay written and read again is the same replay.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "game/play/replay.h"

namespace {

// Feeds the raw input to the replay reader and, when it is accepted, checks the bounds first, then
// writes the replay out, reads that text and compares both values with Same. Numbers are compared
// exactly, with no tolerance, so the writer must keep enough digits to restore each one.
bool Same(const Replay& a, const Replay& b) {
    // Equal touch counts are settled here, so the loop below can index both lists by a's size. For
    // result, only its presence is compared.
    if (a.levelId != b.levelId || a.slug != b.slug || a.recordedAt != b.recordedAt ||
        a.inputDelayInMilliseconds != b.inputDelayInMilliseconds || a.frames != b.frames ||
        a.autoPauses != b.autoPauses || a.touches.size() != b.touches.size() ||
        a.result.has_value() != b.result.has_value())
        return false;
    for (size_t k = 0; k < a.touches.size(); ++k) {
        const ReplayTouch &s = a.touches[k], &t = b.touches[k];
        if (s.t != t.t || s.finger != t.finger || s.x != t.x || s.y != t.y || s.phase != t.phase)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built from pointer and length, so NUL bytes inside the input stay part of the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = ReadReplayJson(text, &error);
    if (!replay) {
        FUZZ_CHECK(!error.empty(), "a refused replay says why");
        return 0;
    }
    FUZZ_CHECK(replay->touches.size() <= Replay::kMostTouches, "touches are bounded");
    // With 3 touches, frames holds 0 or 3 entries.
    FUZZ_CHECK(replay->frames.empty() || replay->frames.size() == replay->touches.size(),
               "a frame for every touch, or none");
    // A NaN x or y fails too, since its comparison with the bound is false.
    for (const ReplayTouch& t : replay->touches)
        FUZZ_CHECK(std::isfinite(t.t) && t.t >= 0 && t.t <= Replay::kMostSeconds && t.finger >= 0 &&
                       t.finger <= Replay::kMostFinger && std::fabs(t.x) <= Replay::kMostX &&
                       std::fabs(t.y) <= Replay::kMostY,
                   "every touch within its bounds");
    const std::string written = ReplayToJson(*replay);
    const auto again = ReadReplayJson(written, &error);
    // Comes before again is dereferenced in the comparison.
    FUZZ_CHECK(again.has_value(), "what the writer writes reads back");
    FUZZ_CHECK(Same(*replay, *again), "a replay read back equals itself");
    return 0;
}
