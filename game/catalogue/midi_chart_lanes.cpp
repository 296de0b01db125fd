/*
 * Gives every chosen moment a lane, finds places for coins, and merges notes, coins and countdown
 * into one chart in order of time. The steps share their results through members: ChooseCoins
 * needs the holds, PlaceLanes fills `placed_` and `noteTimes_`, and PlaceCoins needs both the
 * chosen coins and those note times. Finish must come last, because it sorts `placed_` and moves
 * the chart out.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "game/catalogue/chart_notes.h"
#include "game/catalogue/chart_time.h"
#include "game/catalogue/midi_chart_steps.h"

namespace midi_chart {

namespace {

// Lane 1..4 of a pitch by where it stands among all the tune's pitches, so a tune that dwells on a
// few notes still spreads over the lanes.
int PitchLane(int pitch, const std::vector<int>& sortedPitches) {
    if (sortedPitches.size() < 2) return 2;
    // A repeated pitch takes the middle of its run. Among 60, 60, 62, 64 the pitch 60 spans
    // positions 0 to 2, middle 1, and gets lane 2; 64 has the middle 3.5 and gets lane 4.
    const auto low = std::lower_bound(sortedPitches.begin(), sortedPitches.end(), pitch);
    const auto high = std::upper_bound(sortedPitches.begin(), sortedPitches.end(), pitch);
    const double middle = ((low - sortedPitches.begin()) + (high - sortedPitches.begin())) / 2.0;
    return 1 +
           std::min(3, static_cast<int>(middle * 4 / static_cast<double>(sortedPitches.size())));
}

}  // namespace

// Works in two passes: the first picks the moments that become chords, the second walks the
// moments and places them. The second needs `chosen_` in order of time, because each lane
// remembers only its latest start.
void Maker::PlaceLanes() {
    // Chords go on the loudest accents, never on a hold's start nor while a hold is down: a
    // player has two fingers for the lanes.
    std::vector<const Moment*> accents;
    for (int64_t tick : chosen_) {
        const Moment* m = Find(tick);
        if (HoldAt(tick) || NearHoldStart(m->seconds)) continue;
        bool held = false;
        for (const Hold& h : holds_)
            held |= h.start - kEpsilon <= m->seconds && m->seconds <= h.end;
        if (!held) accents.push_back(m);
    }
    // The sort is stable, so of two equal accents the one that comes first in `chosen_` gets the
    // chord.
    std::stable_sort(accents.begin(), accents.end(), [](const Moment* a, const Moment* b) {
        return a->accent > b->accent + kEpsilon;
    });
    std::set<int64_t> chordTicks;
    for (size_t i = 0; i < accents.size() && static_cast<int>(i) < chordsWanted_; ++i)
        chordTicks.insert(accents[i]->tick);

    // Slot 0 is unused. The far past as a starting value makes all lanes free for the first note.
    std::array<double, 5> lastStart, busyUntil;  // by lane 1..4: a hold keeps its lane busy
    lastStart.fill(-1e9);
    busyUntil.fill(-1e9);
    // A lane is free when its last start is far enough back and no hold still occupies it. The
    // small allowance keeps a gap of exactly the minimum from failing through rounding.
    auto freeLanes = [&](double t) {
        std::vector<int> lanes;
        for (int lane = 1; lane <= 4; ++lane)
            if (t - lastStart[static_cast<size_t>(lane)] >= kMinLaneGapSeconds - kEpsilon &&
                t >= busyUntil[static_cast<size_t>(lane)] - kEpsilon)
                lanes.push_back(lane);
        return lanes;
    };
    // Each placed note updates the lane's state, the chart entries and the note times that
    // PlaceCoins reads; leaving one out would let later notes or coins collide with it. A hold of
    // 1.5 s becomes 1500000 microseconds and the length -15.
    auto place = [&](int64_t tick, double t, int lane, const Hold* hold) {
        lastStart[static_cast<size_t>(lane)] = t;
        double length = kTapLengthValue;
        if (hold) {
            busyUntil[static_cast<size_t>(lane)] = hold->end + kMinLaneGapSeconds;
            const auto micros = std::llround((hold->end - hold->start) * 1e6);
            length = -10 * ChartSeconds(platform::midi::MetricTime{micros});
        }
        placed_.push_back(
            {tick, lane, length, chart_notes::kLaneNotes[static_cast<size_t>(lane - 1)]});
        noteTimes_.push_back({t, lane});
    };

    // The previous lane, pitch and time follow tune notes only, so accompaniment between two tune
    // notes does not disturb the melodic line. Lane 0 means that no tune note has been placed yet.
    int prevLane = 0, prevPitch = 0;
    double prevTuneSeconds = -1e9;
    int lowHand = 0, highHand = 0;
    for (int64_t tick : chosen_) {
        const Moment& m = *Find(tick);
        // Staying in the previous lane is the default, which is what a repeated pitch gets.
        int desired = prevLane ? prevLane : 2;
        int direction = 0;
        if (m.tune >= 0) {
            const TuneNote& note = tune_[static_cast<size_t>(m.tune)];
            // A new phrase or a long pause starts again from the pitch's rank, so the drift that
            // relative steps build up at the outer lanes does not last.
            if (!prevLane || note.phraseStart || m.seconds - prevTuneSeconds > kPhraseGapSeconds) {
                desired = PitchLane(note.pitch, pitches_);
            } else if (note.pitch != prevPitch) {
                // A rising tune climbs to the right, a leap of a fourth or more by two lanes.
                direction = note.pitch > prevPitch ? 1 : -1;
                // From lane 2 a rise of 7 semitones leads to lane 4; a further rise stays there
                // because of the clamp.
                const int step = std::abs(note.pitch - prevPitch) >= 5 ? 2 : 1;
                desired = std::clamp(prevLane + direction * step, 1, 4);
            }
        } else if (m.hand == Hand::Low) {
            // The low hand alternates between lanes 1 and 2, the high hand between 4 and 3, so
            // each keeps to its side.
            desired = 1 + lowHand++ % 2;
        } else if (m.hand == Hand::High) {
            desired = 4 - highHand++ % 2;
        }
        const std::vector<int> free = freeLanes(m.seconds);
        // The moment is dropped and counted for the log. The tune state is left alone, so the next
        // step is measured from the last note actually placed.
        if (free.empty()) {
            ++leftOut_;
            continue;
        }
        // The nearest free lane; of two as near, the one on the side the tune moves to.
        const int lane = *std::min_element(free.begin(), free.end(), [&](int a, int b) {
            // The keys are compared in order: distance, side, lane number. When lane 3 is wanted
            // but only 2 and 4 are free, a rising tune takes 4, a falling one 2, and without a
            // direction the lower number wins.
            const auto key = [&](int l) {
                const bool against = direction > 0   ? l < desired
                                     : direction < 0 ? l > desired
                                                     : false;
                return std::tuple(std::abs(l - desired), against, l);
            };
            return key(a) < key(b);
        });
        place(tick, m.seconds, lane, HoldAt(tick));
        // The lane really given is remembered, not the desired one, so the next step moves
        // relative to what the player sees.
        if (m.tune >= 0) {
            prevLane = lane;
            prevPitch = tune_[static_cast<size_t>(m.tune)].pitch;
            prevTuneSeconds = m.seconds;
        }
        if (chordTicks.count(tick)) {
            std::vector<int> others = freeLanes(m.seconds);
            std::erase(others, lane);
            if (!others.empty()) {
                // The second note goes as far away as possible: beside lane 2, lane 4 wins if
                // free. If only 1 and 3 are free they tie, and the lower lane is taken. It is a
                // tap, since no hold is passed.
                const int second =
                    *std::max_element(others.begin(), others.end(), [&](int a, int b) {
                        return std::tuple(std::abs(a - lane), -a) <
                               std::tuple(std::abs(b - lane), -b);
                    });
                place(tick, m.seconds, second, nullptr);
                ++chart_.chords;
            }
        }
    }
}

// Coins fall where the music leaves room: on the strong beats of the quietest bars. They are
// chosen before the notes, which then keep away from them: a coin is taken by a lone touch.
void Maker::ChooseCoins() {
    // About one coin for every 14 seconds: 90 s gives 6, while 30 s would give 2 and is raised to
    // 4. This is an upper limit, as fewer bars may qualify.
    const int count = std::clamp(static_cast<int>(std::lround(spanSeconds_ / 14)), 4, 8);
    std::map<int64_t, double> loudness;  // by bar: the velocities struck in it
    for (const Note& n : notes_)
        if (n.time >= first_ && n.time <= last_)
            loudness[metre_.BarIndex(n.time)] += n.velocity / 127.0;
    std::vector<std::pair<double, int64_t>> bars;  // (loudness a second, bar)
    // Every bar in the range is visited, and looking up a silent one creates the value 0, so
    // silent bars rank as the quietest. Dividing by the duration makes bars of different metre or
    // tempo comparable.
    for (int64_t bar = metre_.BarIndex(first_); bar <= metre_.BarIndex(last_); ++bar) {
        const int64_t start = metre_.BarStart(bar);
        const double seconds = Seconds(start + metre_.BarTicks(bar)) - Seconds(start);
        bars.push_back({loudness[bar] / std::max(seconds, kEpsilon), bar});
    }
    std::stable_sort(bars.begin(), bars.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first - kEpsilon; });

    const double firstSeconds = Seconds(first_), lastSeconds = Seconds(last_);
    // This is half the even spacing: 90 s with 6 coins keeps them at least 7.5 s apart.
    const double apart = spanSeconds_ / (2.0 * count);  // coins spread over the song
    for (const auto& entry : bars) {
        if (static_cast<int>(coins_.size()) >= count) break;
        const int64_t bar = entry.second;
        const int64_t start = metre_.BarStart(bar), beat = metre_.BeatTicks(bar);
        const int64_t beats = metre_.BarTicks(bar) / beat;
        // The beats are tried by strength: the downbeat, the middle of an even bar, then the rest.
        // A bar of four beats is tried as 1, 3, 2, 4 and a bar of three as 1, 2, 3.
        std::vector<int64_t> strong = {start};
        if (beats % 2 == 0) strong.push_back(start + beats / 2 * beat);
        for (int64_t b = 1; b < beats; ++b)
            if (b * 2 != beats) strong.push_back(start + b * beat);
        for (int64_t tick : strong) {
            const double t = Seconds(tick);
            if (t < firstSeconds + kLoneSeconds || t > lastSeconds - kLoneSeconds) continue;
            // A beat too close to an earlier coin gives up the whole bar, whereas a beat near a
            // hold or the song's ends only moves on to the next beat.
            if (std::any_of(coins_.begin(), coins_.end(),
                            [&](const auto& c) { return std::abs(c.second - t) < apart; }))
                break;
            bool held = false;
            for (const Hold& h : holds_)
                held |= h.start - kLoneSeconds < t && t < h.end + kLoneSeconds;
            if (held) continue;
            coins_.push_back({tick, t});
            break;
        }
    }
    // The coins were found in order of quietness; this puts them back in order of time.
    std::sort(coins_.begin(), coins_.end());
}

// Each coin takes the lane farthest from the notes around it.
void Maker::PlaceCoins() {
    // Distances are capped at two seconds, so lanes that are all clear enough count as equal and
    // the preferred lane can decide.
    auto nearestNote = [&](double t, int lane) {
        double nearest = 1e9;
        for (const auto& [at, l] : noteTimes_)
            if (l == lane) nearest = std::min(nearest, std::abs(at - t));
        return std::min(nearest, 2.0);
    };
    for (const auto& [tick, t] : coins_) {
        // The preference moves on with each bar: bar 5 prefers lane 2, since 5 % 4 is 1. It
        // spreads the coins when several lanes are equally clear.
        const int preferred = 1 + static_cast<int>(metre_.BarIndex(tick) % 4);
        int lane = 1;
        double best = -1;
        for (int l = 1; l <= 4; ++l) {
            const double clearance = nearestNote(t, l);
            if (clearance > best + kEpsilon ||
                (std::abs(clearance - best) <= kEpsilon &&
                 std::abs(l - preferred) < std::abs(lane - preferred))) {
                best = clearance;
                lane = l;
            }
        }
        // Coins are not added to the note times, so a coin's lane depends on notes alone.
        placed_.push_back(
            {tick, lane, kTapLengthValue, chart_notes::kLaneCoins[static_cast<size_t>(lane - 1)]});
        ++chart_.coins;
    }
}

MidiChart Maker::Finish() {
    const int64_t quarter = file_.ticksPerQuarterNote();
    // The markers stand one quarter note apart before the first moment: with `first_` at 1920 and
    // 480 ticks a quarter, the last one is at 1440. They belong to no lane, hence 0.
    for (int beat = kCountdownBeats; beat >= 1; --beat)
        placed_.push_back({first_ - beat * quarter, 0, kTapLengthValue, chart_notes::kCountdown});
    // Countdown, notes and coins were added in separate runs, but a chart must be in order of
    // time. The note number settles entries that share a tick, so the output does not depend on
    // the order of placing.
    std::stable_sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
        return std::tuple(a.tick, a.number) < std::tuple(b.tick, b.number);
    });
    Level& level = chart_.level;
    level.slug = slug_;
    bool seenNote = false;
    for (const Placed& p : placed_) {
        const double t = ChartSeconds(tempo_.ToMetric(p.tick));
        level.noteNumbers.push_back(p.number);
        level.timeStamps.push_back(t);
        level.lengths.push_back(p.lengthValue);
        // Coins and countdown markers enter the three lists but not the note count, the holds or
        // the first and last note times.
        if (!chart_notes::IsPlayable(p.number)) continue;
        ++chart_.notes;
        chart_.holds += p.lengthValue < 0;
        if (!seenNote) chart_.firstNoteSeconds = t, seenNote = true;
        chart_.lastNoteSeconds = t;
    }
    // With one note or none the span is 0, and the rate is set to 0 instead of dividing by it.
    const double span = chart_.lastNoteSeconds - chart_.firstNoteSeconds;
    chart_.notesPerSecond = span > 0 ? chart_.notes / span : 0;

    const char* name = difficultyName_.c_str();
    // The inner text is a temporary that lives until the whole statement ends, so its pointer
    // stays valid during the outer call.
    chart_.log.push_back(Format(
        "chart-midi %s %s: first note at %.3f s after a four-beat countdown, last at %.3f s "
        "(audio %.2f s)%s",
        slug_.c_str(), name, chart_.firstNoteSeconds, chart_.lastNoteSeconds, audioSeconds_,
        fillNotes_ ? Format("; the tune takes %d notes of the fill voice", fillNotes_).c_str()
                   : ""));
    chart_.log.push_back(Format(
        "chart-midi %s %s: %d notes, %.2f notes a second (aim %.2f), %d holds, %d chords, %d coins",
        slug_.c_str(), name, chart_.notes, chart_.notesPerSecond, level_.notesPerSecond,
        chart_.holds, chart_.chords, chart_.coins));
    if (leftOut_)
        chart_.log.push_back(Format("chart-midi %s %s: %d moments found no free lane",
                                    slug_.c_str(), name, leftOut_));
    // A member is not moved on return by itself, so the move is explicit. It leaves the maker
    // without its chart, so Finish can be called only once.
    return std::move(chart_);
}

}  // namespace midi_chart
