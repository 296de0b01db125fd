#pragma once
// The steps of making a chart from an arrangement (midi_chart_maker.h): midi_chart_maker.cpp reads
// the arrangement and chooses the moments to play, midi_chart_lanes.cpp gives them their lanes,
// chords and coins and writes the chart.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/catalogue/main_voice.h"
#include "game/catalogue/midi_chart_maker.h"
#include "game/catalogue/midi_metre.h"

namespace midi_chart {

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

    std::optional<MidiChart> Make(std::string* error);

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

    void LogTracks();

    void BuildTune();

    // The first note comes after the four countdown beats and before the audio ends.
    bool FindFirst(std::string* error);

    // Every onset after the countdown, weighed: where it falls in the bar, then what strikes it
    // (the tune most, a drum by its kind, the accompaniment least) and how loudly.
    void BuildMoments();

    void ChooseHolds();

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
    void ChooseMoments();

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

}  // namespace midi_chart
