/*
 * Maps ticks to bars and beats through a list of segments, one for each stretch of constant metre.
 * The constructor builds the list in tick order, and the lookups find the segment by binary search
 * on its start tick or first bar, then count whole bars from there.
 */
#include "game/catalogue/midi_metre.h"

#include <algorithm>

MidiMetre::MidiMetre(const platform::midi::MidiFile& file) {
    std::vector<platform::midi::TimeSignature> signatures;
    for (const platform::midi::Track& t : file.tracks())
        signatures.insert(signatures.end(), t.timeSignatures.begin(), t.timeSignatures.end());
    // Of several signatures at one tick the last one listed wins, as with tempo changes.
    std::stable_sort(signatures.begin(), signatures.end(),
                     [](const auto& a, const auto& b) { return a.tick < b.tick; });
    // Kept at 1 or more so that beat lengths stay positive.
    const int64_t quarter = std::max(1, file.ticksPerQuarterNote());
    auto make = [&](int64_t start, int numerator, int denominator) {
        Segment s;
        s.startTick = start;
        s.numerator = numerator;
        s.denominator = denominator;
        // The denominator names the beat: at 480 ticks a quarter note, 6/8 has beats of 240 ticks
        // and bars of 1440.
        s.beatTicks = std::max<int64_t>(1, quarter * 4 / denominator);
        s.barTicks = s.beatTicks * numerator;
        return s;
    };
    // Ensures that the list is never empty and that tick 0 belongs to bar 0.
    segments_.push_back(make(0, 4, 4));
    for (const platform::midi::TimeSignature& sig : signatures) {
        Segment next = make(sig.tick, sig.numerator, sig.denominator);
        Segment& last = segments_.back();
        // A signature at the same tick replaces the segment but keeps its bar number; this is how
        // one at tick 0 displaces the default.
        if (sig.tick == last.startTick) {
            next.firstBar = last.firstBar;
            last = next;
            continue;
        }
        // Rounds up, so a bar cut short by the change still counts: with bars of 1920 ticks, a
        // change at tick 4800 follows bars 0, 1 and 2 and opens bar 3.
        next.firstBar =
            last.firstBar + (sig.tick - last.startTick + last.barTicks - 1) / last.barTicks;
        segments_.push_back(next);
    }
}

const MidiMetre::Segment& MidiMetre::SegmentAtTick(int64_t tick) const {
    auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                               [](int64_t t, const Segment& s) { return t < s.startTick; });
    return it == segments_.begin() ? segments_.front() : *std::prev(it);
}

// First bars rise strictly from segment to segment, so the search has one answer.
const MidiMetre::Segment& MidiMetre::SegmentOfBar(int64_t bar) const {
    auto it = std::upper_bound(segments_.begin(), segments_.end(), bar,
                               [](int64_t b, const Segment& s) { return b < s.firstBar; });
    return it == segments_.begin() ? segments_.front() : *std::prev(it);
}

int64_t MidiMetre::BarIndex(int64_t tick) const {
    const Segment& s = SegmentAtTick(tick);
    return s.firstBar + std::max<int64_t>(0, tick - s.startTick) / s.barTicks;
}

int64_t MidiMetre::BarStart(int64_t bar) const {
    const Segment& s = SegmentOfBar(bar);
    return s.startTick + (bar - s.firstBar) * s.barTicks;
}

// A bar cut short by a change of metre still reports its full length.
int64_t MidiMetre::BarTicks(int64_t bar) const { return SegmentOfBar(bar).barTicks; }
int64_t MidiMetre::BeatTicks(int64_t bar) const { return SegmentOfBar(bar).beatTicks; }

double MidiMetre::Strength(int64_t tick) const {
    const Segment& s = SegmentAtTick(tick);
    // Position within the bar; ticks before the segment's start count as its first.
    const int64_t pos = std::max<int64_t>(0, tick - s.startTick) % s.barTicks;
    if (pos == 0) return 4;
    if (s.numerator % 2 == 0 && pos * 2 == s.barTicks) return 3;
    if (pos % s.beatTicks == 0) return 2;
    // The divisibility tests stop integer division from rounding a half or quarter beat onto a
    // wrong tick.
    if (s.beatTicks % 2 == 0 && pos % (s.beatTicks / 2) == 0) return 1;
    if (s.beatTicks % 4 == 0 && pos % (s.beatTicks / 4) == 0) return 0.5;
    return 0;
}

std::string MidiMetre::Describe() const {
    std::string text;
    for (const Segment& s : segments_) {
        if (!text.empty()) text += ", then ";
        text += std::to_string(s.numerator) + "/" + std::to_string(s.denominator);
        // Bars are stored from 0 and described from 1.
        if (s.startTick > 0) text += " from bar " + std::to_string(s.firstBar + 1);
    }
    return text;
}
