/*
 * Turns the notes of a MIDI arrangement into the moments a player taps. Maker::Make runs the steps
 * in a fixed order, and each step reads members that earlier ones filled: the tune gives the first
 * playable tick, that tick bounds the weighed moments, and their time span sets the number of
 * notes to aim for. Holds and coins are settled before the other moments, because the choice of
 * moments keeps its distance from both. Ticks identify a moment throughout, while gaps and lengths
 * are compared in seconds so that tempo changes count.
 */
#include "game/catalogue/midi_chart_maker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/catalogue/midi_chart_steps.h"

namespace midi_chart {

namespace {

// How a drum of the General MIDI kit is felt, and which hand of the lanes it takes.
std::pair<double, Hand> DrumWeight(int key) {
    // The first number competes with the tune and the accompaniment in BuildMoments. Only weights
    // of 2 or more also pass on their hand there, so a hat or an unlisted key leaves the moment's
    // hand as it was.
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

// A crash raises a moment's accent by 1.5 in BuildMoments and leaves its weight alone.
bool IsCrash(int key) { return key == 49 || key == 57 || key == 52 || key == 55; }

}  // namespace

// Stops at the first failure with nothing returned. The results pile up in members that no step
// clears first, so one Maker serves one call.
std::optional<MidiChart> Maker::Make(std::string* error) {
    notes_ = file_.GetNotes();
    if (notes_.empty()) return Fail("the MIDI file holds no notes", error);
    voices_ = ChooseVoices(notes_, file_);
    // A negative index means no main voice was found. The message separates a file of drums alone
    // (channel 9, counted from 0) from one whose voices are all unsuitable.
    if (voices_.main < 0)
        return Fail(
            std::all_of(notes_.begin(), notes_.end(), [](const Note& n) { return n.channel == 9; })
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

void Maker::LogTracks() {
    const auto& changes = tempo_.changes();
    // Without a tempo change at tick 0 the song opens at the MIDI default, so the first listed
    // change is not the opening tempo.
    const int64_t firstTempo = changes.empty() || changes[0].tick > 0
                                   ? TempoMap::kDefaultMicrosecondsPerQuarterNote
                                   : changes[0].microsecondsPerQuarterNote;
    // Leaves out the opening tempo: changes at ticks 0 and 960 give 1, and so does a single change
    // at tick 960.
    const size_t more = changes.size() - (changes.empty() || changes[0].tick > 0 ? 0 : 1);
    chart_.log.push_back(Format(
        "chart-midi %s: %zu tracks, %d ticks a quarter note, tempo %.2f bpm (%lld us a "
        "quarter)%s, metre %s",
        slug_.c_str(), file_.tracks().size(), file_.ticksPerQuarterNote(),
        60e6 / static_cast<double>(firstTempo), static_cast<long long>(firstTempo),
        more ? Format(", then %zu tempo changes", more).c_str() : "", metre_.Describe().c_str()));
    for (size_t i = 0; i < voices_.voices.size(); ++i) {
        const VoiceSummary& v = voices_.voices[i];
        const int index = static_cast<int>(i);
        // Drums are tested first, then the main voice, then the fill; whatever is left
        // accompanies.
        const char* role = v.drums()               ? "drums"
                           : index == voices_.main ? "main voice: the tune"
                           : index == voices_.fill ? "fills the main voice's silent bars"
                                                   : "accompaniment";
        // Channels are stored from 0 and printed from 1, so the drum channel 9 reads as 10. Format
        // cuts a line at 255 characters, which a long track name can reach.
        chart_.log.push_back(Format("  track %d \"%s\" channel %d: %d notes, pitch %d-%d: %s",
                                    v.track, v.trackName.c_str(), v.channel + 1, v.notes,
                                    v.lowestPitch, v.highestPitch, role));
    }
}

void Maker::BuildTune() {
    // The main voice's bars are gathered in a pass of their own, since a fill note counts only if
    // the main voice starts no note anywhere in that bar, even later in it.
    std::set<int64_t> mainBars;
    for (const Note& n : notes_)
        if (InVoice(n, voices_.main)) mainBars.insert(metre_.BarIndex(n.time));
    // Keyed by tick, so the tune comes out in time order whatever the order of the tracks. The
    // pointers stay valid because notes_ is not changed after loading.
    std::map<int64_t, const Note*> top;  // the highest note of each onset
    for (const Note& n : notes_) {
        const bool main = InVoice(n, voices_.main);
        const bool fill = InVoice(n, voices_.fill) && !mainBars.count(metre_.BarIndex(n.time));
        if (!main && !fill) continue;
        // Adds one for each fill note, including those that a higher note at the same onset then
        // hides.
        fillNotes_ += fill;
        const Note*& t = top[n.time];
        if (!t || n.noteNumber > t->noteNumber) t = &n;
    }
    for (auto it = top.begin(); it != top.end(); ++it) {
        TuneNote t{it->first, it->second->length, it->second->noteNumber, false};
        const auto next = std::next(it);
        // Keeps the tune to one note at a time: a note at tick 0 lasting 960 ticks is cut to 480
        // if the next starts at 480.
        if (next != top.end()) t.ticks = std::min(t.ticks, next->first - t.tick);
        if (tune_.empty()) {
            t.phraseStart = true;
        } else {
            const TuneNote& before = tune_.back();
            // The rest runs from the shortened end of the previous note to this onset. The epsilon
            // lets a rest of exactly one second count despite rounding.
            t.phraseStart = Seconds(t.tick) - Seconds(before.tick + before.ticks) >=
                            kPhraseGapSeconds - kEpsilon;
        }
        tune_.push_back(t);
        pitches_.push_back(t.pitch);
    }
    // Sorting breaks the match by index with tune_: from here pitches_ only tells where a pitch
    // ranks in the song.
    std::sort(pitches_.begin(), pitches_.end());
}

bool Maker::FindFirst(std::string* error) {
    // Audio of 180 s gives a limit of 179.5 s. BuildMoments and ChooseHolds use the same limit.
    endSeconds_ = std::min(audioSeconds_ - kAudioTailSeconds, kLastChartSeconds);
    // The countdown is measured in quarter notes whatever the metre: at 480 ticks each, the tune
    // may start from tick 1920.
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

void Maker::BuildMoments() {
    struct Strikes {
        double tune = 0, drum = 0, other = 0, accent = 0;
        int tuneIndex = -1;
        Hand hand = Hand::None;
    };
    std::map<int64_t, size_t> tuneAt;
    for (size_t i = 0; i < tune_.size(); ++i) tuneAt[tune_[i].tick] = i;
    // Gathers all notes of one tick into one entry, so a chord with a drum under it becomes a
    // single moment.
    std::map<int64_t, Strikes> at;
    for (const Note& n : notes_) {
        // The tune note at first_ passes this test, so there is at least one moment and the back()
        // and front() calls below have something to read.
        if (n.time < first_ || Seconds(n.time) > endSeconds_) continue;
        Strikes& s = at[n.time];
        const double loud = n.velocity / 127.0;
        // Accent adds up every note struck, whereas the weights below keep only the strongest of
        // each kind.
        s.accent += loud + (n.channel == 9 && IsCrash(n.noteNumber) ? 1.5 : 0);
        const auto tune = tuneAt.find(n.time);
        if (n.channel == 9) {
            const auto [drum, hand] = DrumWeight(n.noteNumber);
            s.drum = std::max(s.drum, drum + loud);
            // The low drum decides when both hands strike together.
            if (drum >= 2 && (s.hand == Hand::None || hand == Hand::Low)) s.hand = hand;
        } else if (tune != tuneAt.end() && (InVoice(n, voices_.main) || InVoice(n, voices_.fill))) {
            const TuneNote& note = tune_[tune->second];
            s.tuneIndex = static_cast<int>(tune->second);
            // The base of 4 puts the tune level with or above any drum, which reaches at most 3 +
            // 1. A full-velocity note that starts a phrase and lasts a quarter note scores 4 + 1 +
            // 2 + 1 = 8.
            s.tune = std::max(s.tune, 4 + loud + (note.phraseStart ? 2 : 0) +
                                          (note.ticks >= file_.ticksPerQuarterNote() ? 1 : 0));
        } else {
            s.other = std::max(s.other, 0.5 + loud / 2);
        }
    }
    // The map yields ticks in rising order, which the binary search in Find relies on.
    for (const auto& [tick, s] : at) {
        Moment m;
        m.tick = tick;
        m.seconds = Seconds(tick);
        const double metre = metre_.Strength(tick);
        // Tune and drum together: the accent a listener feels most.
        m.weight =
            2 * metre + std::max({s.tune, s.drum, s.other}) + (s.tune > 0 && s.drum > 0 ? 1 : 0);
        m.accent = s.accent + metre / 2;
        m.tune = s.tuneIndex;
        m.hand = s.hand;
        moments_.push_back(m);
    }
    last_ = moments_.back().tick;
    spanSeconds_ = moments_.back().seconds - moments_.front().seconds;
    // For example, 100 seconds at 1.6 notes a second aim for 160 notes. A single moment spans no
    // time and gives 0.
    target_ = static_cast<int>(std::lround(level_.notesPerSecond * spanSeconds_));
}

void Maker::ChooseHolds() {
    if (!level_.holds) return;
    std::vector<std::pair<double, Hold>> candidates;  // (held seconds, hold)
    for (const TuneNote& t : tune_) {
        // The chart's opening note is never a hold.
        if (t.tick <= first_) continue;
        const double start = Seconds(t.tick);
        const double sounding = Seconds(t.tick + t.ticks) - start;
        const double beat = Seconds(t.tick + file_.ticksPerQuarterNote()) - start;
        // At 120 bpm a beat is 0.5 s, so 1.75 beats, or 0.875 s, is the limit; the fixed 0.6 s
        // takes over once a beat is shorter than about 0.34 s.
        if (sounding < std::max(kHoldMinSeconds, kHoldMinBeats * beat) - kEpsilon) continue;
        const double held = std::min(sounding, kHoldMaxSeconds);
        if (start + held > endSeconds_) continue;
        candidates.push_back({held, Hold{t.tick, start, start + held}});
    }
    // The longest first, then the earliest.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first + kEpsilon; });
    // A target of 160 allows 16 holds; a tiny target still allows one.
    const size_t most = static_cast<size_t>(std::max(1.0, std::round(kHoldShare * target_)));
    for (size_t i = 0; i < candidates.size() && i < most; ++i)
        holds_.push_back(candidates[i].second);
    std::sort(holds_.begin(), holds_.end(),
              [](const Hold& a, const Hold& b) { return a.tick < b.tick; });
}

void Maker::ChooseMoments() {
    const double share = level_.chordShare;
    // A chord is one moment but two notes: a target of 120 with a share of 0.2 gives 100 moments,
    // 20 of them to become chords.
    const int momentsWanted = static_cast<int>(std::lround(target_ / (1 + share)));
    chordsWanted_ = std::max(0, target_ - momentsWanted);

    std::set<double> taken;  // seconds of the chosen moments
    // The set is sorted, so checking the nearest chosen moment on each side is enough. A moment
    // already taken is at distance 0 and fails too.
    auto clear = [&](double t) {
        const auto after = taken.lower_bound(t);
        if (after != taken.end() && *after - t < level_.minGapSeconds - kEpsilon) return false;
        return after == taken.begin() || t - *std::prev(after) >= level_.minGapSeconds - kEpsilon;
    };
    auto take = [&](const Moment& m) {
        chosen_.insert(m.tick);
        taken.insert(m.seconds);
    };
    take(moments_.front());
    // Find succeeds for each hold: its tick is a tune onset after first_ and within the time
    // limit, so BuildMoments made a moment of it.
    for (const Hold& h : holds_)
        if (!chosen_.count(h.tick) && clear(h.start)) take(*Find(h.tick));
    // Holds too close to another chosen moment are dropped: a hold is pressed alone.
    std::erase_if(holds_, [&](const Hold& h) { return !chosen_.count(h.tick); });
    // Tried ahead of the heavier moments so that the chart reaches the end of the song where the
    // spacing permits.
    const Moment& lastMoment = moments_.back();
    if (clear(lastMoment.seconds) && !NearHoldStart(lastMoment.seconds) &&
        !NearCoin(lastMoment.seconds) &&
        !(level_.holdBlocksAllLanes && DuringHold(lastMoment.seconds)))
        take(lastMoment);

    std::vector<const Moment*> order;
    for (const Moment& m : moments_) order.push_back(&m);
    // Equal weights keep their time order, so the earlier moment is tried first.
    std::stable_sort(order.begin(), order.end(), [](const Moment* a, const Moment* b) {
        return a->weight > b->weight + kEpsilon;
    });
    for (const Moment* m : order) {
        // The count includes the first moment, the holds and the last moment. The list may also
        // run out before the number is reached.
        if (static_cast<int>(chosen_.size()) >= momentsWanted) break;
        if (chosen_.count(m->tick) || !clear(m->seconds) || NearHoldStart(m->seconds) ||
            NearCoin(m->seconds))
            continue;
        // On the other levels moments may fall under a held note.
        if (level_.holdBlocksAllLanes && DuringHold(m->seconds)) continue;
        take(*m);
    }
}

}  // namespace midi_chart

// Values follow the field order of MidiChartLevel: Hard, for example, asks for 2.3 notes a second
// at least 0.2 s apart, with holds, other notes during them, and 7% chords.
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
    // Reached only by a value outside the enumerators, which gets the Easy settings.
    return {1.0, 0.45, false, true, 0};
}

std::optional<MidiChart> MakeMidiChart(const platform::midi::MidiFile& file,
                                       const std::string& slug, Menu::LevelDifficulty difficulty,
                                       double audioSeconds, std::string* error) {
    return midi_chart::Maker(file, slug, difficulty, audioSeconds).Make(error);
}
