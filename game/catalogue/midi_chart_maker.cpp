#include "game/catalogue/midi_chart_maker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "game/catalogue/chart_notes.h"
#include "game/catalogue/chart_time.h"
#include "game/catalogue/main_voice.h"
#include "game/catalogue/midi_metre.h"

namespace {

using platform::midi::MidiFile;
using platform::midi::Note;
using platform::midi::TempoMap;

constexpr int kCountdownBeats = 4;
constexpr double kAudioTailSeconds = 0.5;     // the song's last half second is left to die away
constexpr double kLastChartSeconds = 3599.0;  // a chart's times count minutes and seconds only
constexpr double kHoldMinSeconds = 0.6, kHoldMaxSeconds = 2.0;
constexpr double kHoldMinBeats = 1.75;
constexpr double kHoldShare = 0.1;         // at most this share of the notes are holds
constexpr double kPhraseGapSeconds = 1.0;  // a tune that rests this long starts a new phrase
constexpr double kTapLengthValue = 1.0;    // a tenth of a second, ten times over
constexpr double kEpsilon = 1e-6;

std::string Format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// A note of the tune: the highest note of the main voice at one onset, sounding until its own end
// or the next onset, whichever comes first.
struct TuneNote {
    int64_t tick = 0;
    int64_t ticks = 0;
    int pitch = 0;
    bool phraseStart = false;
};

enum class Hand { None, Low, High };

// A moment the player may be asked to tap.
struct Moment {
    int64_t tick = 0;
    double seconds = 0;
    double weight = 0;  // how strongly a listener feels it
    double accent = 0;  // how loudly the whole arrangement strikes it
    int tune = -1;      // index of its tune note, -1 for a drum or accompaniment onset
    Hand hand = Hand::None;
};

struct Hold {
    int64_t tick = 0;
    double start = 0, end = 0;  // seconds
};

// How a drum of the General MIDI kit is felt, and which hand of the lanes it takes.
std::pair<double, Hand> DrumWeight(int key) {
    switch (key) {
        case 35:
        case 36:
            return {3.0, Hand::Low};  // bass drums
        case 37:
        case 38:
        case 39:
        case 40:
            return {2.5, Hand::High};  // snares, clap, rim
        case 41:
        case 43:
        case 45:
        case 64:
        case 63:
            return {2.0, Hand::Low};  // low toms, congas
        case 47:
        case 48:
        case 50:
        case 60:
        case 61:
        case 62:
            return {2.0, Hand::High};
        case 42:
        case 44:
        case 46:
        case 49:
        case 51:
        case 52:
        case 53:
        case 55:
        case 57:
        case 59:
            return {0.5, Hand::High};  // hats and cymbals: felt, rarely tapped
        default:
            return {1.0, Hand::High};
    }
}

bool IsCrash(int key) { return key == 49 || key == 57 || key == 52 || key == 55; }

// Lane 1..4 of a pitch by where it stands among all the tune's pitches, so a tune that dwells on a
// few notes still spreads over the lanes.
int PitchLane(int pitch, const std::vector<int>& sortedPitches) {
    if (sortedPitches.size() < 2) return 2;
    const auto low = std::lower_bound(sortedPitches.begin(), sortedPitches.end(), pitch);
    const auto high = std::upper_bound(sortedPitches.begin(), sortedPitches.end(), pitch);
    const double middle = ((low - sortedPitches.begin()) + (high - sortedPitches.begin())) / 2.0;
    return 1 +
           std::min(3, static_cast<int>(middle * 4 / static_cast<double>(sortedPitches.size())));
}

class Maker {
  public:
    Maker(const MidiFile& file, const std::string& slug, Menu::LevelDifficulty difficulty,
          double audioSeconds)
        : file_(file),
          slug_(slug),
          difficultyName_(Menu::NameOf(difficulty)),
          level_(MidiChartLevelOf(difficulty)),
          tempo_(file.GetTempoMap()),
          metre_(file),
          audioSeconds_(audioSeconds) {}

    std::optional<MidiChart> Make(std::string* error) {
        notes_ = file_.GetNotes();
        if (notes_.empty()) return Fail("the MIDI file holds no notes", error);
        voices_ = ChooseVoices(notes_, file_);
        if (voices_.main < 0)
            return Fail(std::all_of(notes_.begin(), notes_.end(),
                                    [](const Note& n) { return n.channel == 9; })
                            ? "every note is on the drum channel: there is no tune to chart"
                            : "no voice has the eight or more notes of a tune",
                        error);
        LogTracks();
        BuildTune();
        if (!FindFirst(error)) return std::nullopt;
        BuildMoments();
        ChooseHolds();
        ChooseCoins();
        ChooseMoments();
        PlaceLanes();
        PlaceCoins();
        return Finish();
    }

  private:
    std::optional<MidiChart> Fail(const std::string& message, std::string* error) {
        if (error) *error = message;
        return std::nullopt;
    }

    double Seconds(int64_t tick) const {
        return static_cast<double>(tempo_.ToMetric(tick).totalMicroseconds) / 1e6;
    }

    const VoiceSummary& Voice(int index) const {
        return voices_.voices[static_cast<size_t>(index)];
    }
    bool InVoice(const Note& n, int index) const {
        return index >= 0 && n.track == Voice(index).track && n.channel == Voice(index).channel;
    }

    void LogTracks() {
        const auto& changes = tempo_.changes();
        const int64_t firstTempo = changes.empty() || changes[0].tick > 0
                                       ? TempoMap::kDefaultMicrosecondsPerQuarterNote
                                       : changes[0].microsecondsPerQuarterNote;
        const size_t more = changes.size() - (changes.empty() || changes[0].tick > 0 ? 0 : 1);
        chart_.log.push_back(
            Format("chart-midi %s: %zu tracks, %d ticks a quarter note, tempo %.2f bpm (%lld us a "
                   "quarter)%s, metre %s",
                   slug_.c_str(), file_.tracks().size(), file_.ticksPerQuarterNote(),
                   60e6 / static_cast<double>(firstTempo), static_cast<long long>(firstTempo),
                   more ? Format(", then %zu tempo changes", more).c_str() : "",
                   metre_.Describe().c_str()));
        for (size_t i = 0; i < voices_.voices.size(); ++i) {
            const VoiceSummary& v = voices_.voices[i];
            const int index = static_cast<int>(i);
            const char* role = v.drums()               ? "drums"
                               : index == voices_.main ? "main voice: the tune"
                               : index == voices_.fill ? "fills the main voice's silent bars"
                                                       : "accompaniment";
            chart_.log.push_back(Format("  track %d \"%s\" channel %d: %d notes, pitch %d-%d: %s",
                                        v.track, v.trackName.c_str(), v.channel + 1, v.notes,
                                        v.lowestPitch, v.highestPitch, role));
        }
    }

    void BuildTune() {
        std::set<int64_t> mainBars;
        for (const Note& n : notes_)
            if (InVoice(n, voices_.main)) mainBars.insert(metre_.BarIndex(n.time));
        std::map<int64_t, const Note*> top;  // the highest note of each onset
        for (const Note& n : notes_) {
            const bool main = InVoice(n, voices_.main);
            const bool fill = InVoice(n, voices_.fill) && !mainBars.count(metre_.BarIndex(n.time));
            if (!main && !fill) continue;
            fillNotes_ += fill;
            const Note*& t = top[n.time];
            if (!t || n.noteNumber > t->noteNumber) t = &n;
        }
        for (auto it = top.begin(); it != top.end(); ++it) {
            TuneNote t{it->first, it->second->length, it->second->noteNumber, false};
            const auto next = std::next(it);
            if (next != top.end()) t.ticks = std::min(t.ticks, next->first - t.tick);
            if (tune_.empty()) {
                t.phraseStart = true;
            } else {
                const TuneNote& before = tune_.back();
                t.phraseStart = Seconds(t.tick) - Seconds(before.tick + before.ticks) >=
                                kPhraseGapSeconds - kEpsilon;
            }
            tune_.push_back(t);
            pitches_.push_back(t.pitch);
        }
        std::sort(pitches_.begin(), pitches_.end());
    }

    // The first note comes after the four countdown beats and before the audio ends.
    bool FindFirst(std::string* error) {
        endSeconds_ = std::min(audioSeconds_ - kAudioTailSeconds, kLastChartSeconds);
        const int64_t leadIn = int64_t{kCountdownBeats} * file_.ticksPerQuarterNote();
        for (const TuneNote& t : tune_)
            if (t.tick >= leadIn && Seconds(t.tick) <= endSeconds_) {
                first_ = t.tick;
                return true;
            }
        if (error)
            *error = Format(
                "no note of the tune comes after the four-beat countdown and before the "
                "audio's last half second (audio %.1f s)",
                audioSeconds_);
        return false;
    }

    // Every onset after the countdown, weighed: where it falls in the bar, then what strikes it
    // (the tune most, a drum by its kind, the accompaniment least) and how loudly.
    void BuildMoments() {
        struct Strikes {
            double tune = 0, drum = 0, other = 0, accent = 0;
            int tuneIndex = -1;
            Hand hand = Hand::None;
        };
        std::map<int64_t, size_t> tuneAt;
        for (size_t i = 0; i < tune_.size(); ++i) tuneAt[tune_[i].tick] = i;
        std::map<int64_t, Strikes> at;
        for (const Note& n : notes_) {
            if (n.time < first_ || Seconds(n.time) > endSeconds_) continue;
            Strikes& s = at[n.time];
            const double loud = n.velocity / 127.0;
            s.accent += loud + (n.channel == 9 && IsCrash(n.noteNumber) ? 1.5 : 0);
            const auto tune = tuneAt.find(n.time);
            if (n.channel == 9) {
                const auto [drum, hand] = DrumWeight(n.noteNumber);
                s.drum = std::max(s.drum, drum + loud);
                // The low drum decides when both hands strike together.
                if (drum >= 2 && (s.hand == Hand::None || hand == Hand::Low)) s.hand = hand;
            } else if (tune != tuneAt.end() &&
                       (InVoice(n, voices_.main) || InVoice(n, voices_.fill))) {
                const TuneNote& note = tune_[tune->second];
                s.tuneIndex = static_cast<int>(tune->second);
                s.tune = std::max(s.tune, 4 + loud + (note.phraseStart ? 2 : 0) +
                                              (note.ticks >= file_.ticksPerQuarterNote() ? 1 : 0));
            } else {
                s.other = std::max(s.other, 0.5 + loud / 2);
            }
        }
        for (const auto& [tick, s] : at) {
            Moment m;
            m.tick = tick;
            m.seconds = Seconds(tick);
            const double metre = metre_.Strength(tick);
            // Tune and drum together: the accent a listener feels most.
            m.weight = 2 * metre + std::max({s.tune, s.drum, s.other}) +
                       (s.tune > 0 && s.drum > 0 ? 1 : 0);
            m.accent = s.accent + metre / 2;
            m.tune = s.tuneIndex;
            m.hand = s.hand;
            moments_.push_back(m);
        }
        last_ = moments_.back().tick;
        spanSeconds_ = moments_.back().seconds - moments_.front().seconds;
        target_ = static_cast<int>(std::lround(level_.notesPerSecond * spanSeconds_));
    }

    void ChooseHolds() {
        if (!level_.holds) return;
        std::vector<std::pair<double, Hold>> candidates;  // (held seconds, hold)
        for (const TuneNote& t : tune_) {
            if (t.tick <= first_) continue;
            const double start = Seconds(t.tick);
            const double sounding = Seconds(t.tick + t.ticks) - start;
            const double beat = Seconds(t.tick + file_.ticksPerQuarterNote()) - start;
            if (sounding < std::max(kHoldMinSeconds, kHoldMinBeats * beat) - kEpsilon) continue;
            const double held = std::min(sounding, kHoldMaxSeconds);
            if (start + held > endSeconds_) continue;
            candidates.push_back({held, Hold{t.tick, start, start + held}});
        }
        // The longest first, then the earliest.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first + kEpsilon; });
        const size_t most = static_cast<size_t>(std::max(1.0, std::round(kHoldShare * target_)));
        for (size_t i = 0; i < candidates.size() && i < most; ++i)
            holds_.push_back(candidates[i].second);
        std::sort(holds_.begin(), holds_.end(),
                  [](const Hold& a, const Hold& b) { return a.tick < b.tick; });
    }

    const Hold* HoldAt(int64_t tick) const {
        for (const Hold& h : holds_)
            if (h.tick == tick) return &h;
        return nullptr;
    }
    // Whether a moment at `t` would be played while a hold is down (its end plus a lane's gap).
    bool DuringHold(double t) const {
        for (const Hold& h : holds_)
            if (h.start + kEpsilon < t && t < h.end + kMinLaneGapSeconds) return true;
        return false;
    }
    bool NearHoldStart(double t) const {
        for (const Hold& h : holds_)
            if (std::abs(h.start - t) < kLoneSeconds - kEpsilon) return true;
        return false;
    }
    bool NearCoin(double t) const {
        for (const auto& [tick, seconds] : coins_)
            if (std::abs(seconds - t) < kLoneSeconds - kEpsilon) return true;
        return false;
    }

    // The heaviest moments, never closer together than the difficulty's gap, until the rate is met.
    void ChooseMoments() {
        const double share = level_.chordShare;
        const int momentsWanted = static_cast<int>(std::lround(target_ / (1 + share)));
        chordsWanted_ = std::max(0, target_ - momentsWanted);

        std::set<double> taken;  // seconds of the chosen moments
        auto clear = [&](double t) {
            const auto after = taken.lower_bound(t);
            if (after != taken.end() && *after - t < level_.minGapSeconds - kEpsilon) return false;
            return after == taken.begin() ||
                   t - *std::prev(after) >= level_.minGapSeconds - kEpsilon;
        };
        auto take = [&](const Moment& m) {
            chosen_.insert(m.tick);
            taken.insert(m.seconds);
        };
        take(moments_.front());
        for (const Hold& h : holds_)
            if (!chosen_.count(h.tick) && clear(h.start)) take(*Find(h.tick));
        // Holds too close to another chosen moment are dropped: a hold is pressed alone.
        std::erase_if(holds_, [&](const Hold& h) { return !chosen_.count(h.tick); });
        const Moment& lastMoment = moments_.back();
        if (clear(lastMoment.seconds) && !NearHoldStart(lastMoment.seconds) &&
            !NearCoin(lastMoment.seconds) &&
            !(level_.holdBlocksAllLanes && DuringHold(lastMoment.seconds)))
            take(lastMoment);

        std::vector<const Moment*> order;
        for (const Moment& m : moments_) order.push_back(&m);
        std::stable_sort(order.begin(), order.end(), [](const Moment* a, const Moment* b) {
            return a->weight > b->weight + kEpsilon;
        });
        for (const Moment* m : order) {
            if (static_cast<int>(chosen_.size()) >= momentsWanted) break;
            if (chosen_.count(m->tick) || !clear(m->seconds) || NearHoldStart(m->seconds) ||
                NearCoin(m->seconds))
                continue;
            if (level_.holdBlocksAllLanes && DuringHold(m->seconds)) continue;
            take(*m);
        }
    }

    const Moment* Find(int64_t tick) const {
        const auto it = std::lower_bound(moments_.begin(), moments_.end(), tick,
                                         [](const Moment& m, int64_t t) { return m.tick < t; });
        return it != moments_.end() && it->tick == tick ? &*it : nullptr;
    }

    void ChooseCoins();
    void PlaceLanes();
    void PlaceCoins();
    MidiChart Finish();

    struct Placed {
        int64_t tick;
        int lane;                // 1..4
        double lengthValue = 0;  // of the chart entry
        int number = 0;          // the chart's note number
    };

    const MidiFile& file_;
    const std::string slug_;
    const std::string difficultyName_;
    const MidiChartLevel level_;
    const TempoMap tempo_;
    const MidiMetre metre_;
    const double audioSeconds_;

    std::vector<Note> notes_;
    VoiceChoice voices_;
    std::vector<TuneNote> tune_;
    std::vector<int> pitches_;  // of the tune, sorted
    int fillNotes_ = 0;
    int64_t first_ = 0, last_ = 0;
    double endSeconds_ = 0, spanSeconds_ = 0;
    int target_ = 0, chordsWanted_ = 0;
    std::vector<Moment> moments_;  // by tick
    std::vector<Hold> holds_;
    std::vector<std::pair<int64_t, double>> coins_;  // (tick, seconds), by tick
    std::set<int64_t> chosen_;
    std::vector<Placed> placed_;                     // notes, then coins
    std::vector<std::pair<double, int>> noteTimes_;  // (seconds, lane) of every playable note
    int leftOut_ = 0;
    MidiChart chart_;
};

}  // namespace

namespace {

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
    std::stable_sort(accents.begin(), accents.end(), [](const Moment* a, const Moment* b) {
        return a->accent > b->accent + kEpsilon;
    });
    std::set<int64_t> chordTicks;
    for (size_t i = 0; i < accents.size() && static_cast<int>(i) < chordsWanted_; ++i)
        chordTicks.insert(accents[i]->tick);

    std::array<double, 5> lastStart, busyUntil;  // by lane 1..4: a hold keeps its lane busy
    lastStart.fill(-1e9);
    busyUntil.fill(-1e9);
    auto freeLanes = [&](double t) {
        std::vector<int> lanes;
        for (int lane = 1; lane <= 4; ++lane)
            if (t - lastStart[static_cast<size_t>(lane)] >= kMinLaneGapSeconds - kEpsilon &&
                t >= busyUntil[static_cast<size_t>(lane)] - kEpsilon)
                lanes.push_back(lane);
        return lanes;
    };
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

    int prevLane = 0, prevPitch = 0;
    double prevTuneSeconds = -1e9;
    int lowHand = 0, highHand = 0;
    for (int64_t tick : chosen_) {
        const Moment& m = *Find(tick);
        int desired = prevLane ? prevLane : 2;
        int direction = 0;
        if (m.tune >= 0) {
            const TuneNote& note = tune_[static_cast<size_t>(m.tune)];
            if (!prevLane || note.phraseStart || m.seconds - prevTuneSeconds > kPhraseGapSeconds) {
                desired = PitchLane(note.pitch, pitches_);
            } else if (note.pitch != prevPitch) {
                // A rising tune climbs to the right, a leap of a fourth or more by two lanes.
                direction = note.pitch > prevPitch ? 1 : -1;
                const int step = std::abs(note.pitch - prevPitch) >= 5 ? 2 : 1;
                desired = std::clamp(prevLane + direction * step, 1, 4);
            }
        } else if (m.hand == Hand::Low) {
            desired = 1 + lowHand++ % 2;
        } else if (m.hand == Hand::High) {
            desired = 4 - highHand++ % 2;
        }
        const std::vector<int> free = freeLanes(m.seconds);
        if (free.empty()) {
            ++leftOut_;
            continue;
        }
        // The nearest free lane; of two as near, the one on the side the tune moves to.
        const int lane = *std::min_element(free.begin(), free.end(), [&](int a, int b) {
            const auto key = [&](int l) {
                const bool against = direction > 0   ? l < desired
                                     : direction < 0 ? l > desired
                                                     : false;
                return std::tuple(std::abs(l - desired), against, l);
            };
            return key(a) < key(b);
        });
        place(tick, m.seconds, lane, HoldAt(tick));
        if (m.tune >= 0) {
            prevLane = lane;
            prevPitch = tune_[static_cast<size_t>(m.tune)].pitch;
            prevTuneSeconds = m.seconds;
        }
        if (chordTicks.count(tick)) {
            std::vector<int> others = freeLanes(m.seconds);
            std::erase(others, lane);
            if (!others.empty()) {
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
    const int count = std::clamp(static_cast<int>(std::lround(spanSeconds_ / 14)), 4, 8);
    std::map<int64_t, double> loudness;  // by bar: the velocities struck in it
    for (const Note& n : notes_)
        if (n.time >= first_ && n.time <= last_)
            loudness[metre_.BarIndex(n.time)] += n.velocity / 127.0;
    std::vector<std::pair<double, int64_t>> bars;  // (loudness a second, bar)
    for (int64_t bar = metre_.BarIndex(first_); bar <= metre_.BarIndex(last_); ++bar) {
        const int64_t start = metre_.BarStart(bar);
        const double seconds = Seconds(start + metre_.BarTicks(bar)) - Seconds(start);
        bars.push_back({loudness[bar] / std::max(seconds, kEpsilon), bar});
    }
    std::stable_sort(bars.begin(), bars.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first - kEpsilon; });

    const double firstSeconds = Seconds(first_), lastSeconds = Seconds(last_);
    const double apart = spanSeconds_ / (2.0 * count);  // coins spread over the song
    for (const auto& entry : bars) {
        if (static_cast<int>(coins_.size()) >= count) break;
        const int64_t bar = entry.second;
        const int64_t start = metre_.BarStart(bar), beat = metre_.BeatTicks(bar);
        const int64_t beats = metre_.BarTicks(bar) / beat;
        std::vector<int64_t> strong = {start};
        if (beats % 2 == 0) strong.push_back(start + beats / 2 * beat);
        for (int64_t b = 1; b < beats; ++b)
            if (b * 2 != beats) strong.push_back(start + b * beat);
        for (int64_t tick : strong) {
            const double t = Seconds(tick);
            if (t < firstSeconds + kLoneSeconds || t > lastSeconds - kLoneSeconds) continue;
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
    std::sort(coins_.begin(), coins_.end());
}

// Each coin takes the lane farthest from the notes around it.
void Maker::PlaceCoins() {
    auto nearestNote = [&](double t, int lane) {
        double nearest = 1e9;
        for (const auto& [at, l] : noteTimes_)
            if (l == lane) nearest = std::min(nearest, std::abs(at - t));
        return std::min(nearest, 2.0);
    };
    for (const auto& [tick, t] : coins_) {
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
        placed_.push_back(
            {tick, lane, kTapLengthValue, chart_notes::kLaneCoins[static_cast<size_t>(lane - 1)]});
        ++chart_.coins;
    }
}

MidiChart Maker::Finish() {
    const int64_t quarter = file_.ticksPerQuarterNote();
    for (int beat = kCountdownBeats; beat >= 1; --beat)
        placed_.push_back({first_ - beat * quarter, 0, kTapLengthValue, chart_notes::kCountdown});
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
        if (!chart_notes::IsPlayable(p.number)) continue;
        ++chart_.notes;
        chart_.holds += p.lengthValue < 0;
        if (!seenNote) chart_.firstNoteSeconds = t, seenNote = true;
        chart_.lastNoteSeconds = t;
    }
    const double span = chart_.lastNoteSeconds - chart_.firstNoteSeconds;
    chart_.notesPerSecond = span > 0 ? chart_.notes / span : 0;

    const char* name = difficultyName_.c_str();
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
    return std::move(chart_);
}

}  // namespace

MidiChartLevel MidiChartLevelOf(Menu::LevelDifficulty difficulty) {
    switch (difficulty) {
        case Menu::LevelDifficulty::Training:
            return {0.6, 0.9, false, true, 0};
        case Menu::LevelDifficulty::Easy:
            return {1.0, 0.45, false, true, 0};
        case Menu::LevelDifficulty::Medium:
            return {1.6, 0.28, true, true, 0};
        case Menu::LevelDifficulty::Hard:
            return {2.3, 0.2, true, false, 0.07};
        case Menu::LevelDifficulty::VeryHard:
            return {3.2, 0.14, true, false, 0.12};
        case Menu::LevelDifficulty::Insane:
            return {4.7, 0.1, true, false, 0.2};
    }
    return {1.0, 0.45, false, true, 0};
}

std::optional<MidiChart> MakeMidiChart(const platform::midi::MidiFile& file,
                                       const std::string& slug, Menu::LevelDifficulty difficulty,
                                       double audioSeconds, std::string* error) {
    return Maker(file, slug, difficulty, audioSeconds).Make(error);
}
