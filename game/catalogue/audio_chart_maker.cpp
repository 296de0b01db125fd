#include "game/catalogue/audio_chart_maker.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace audio_chart {

namespace {

using song_analysis::Analysis;
using song_analysis::Onset;

constexpr int kTicks = 960;  // a quarter note, one beat heard
constexpr int kDrums = 9;
constexpr int kBassDrum = 36, kSnare = 38, kHat = 42, kStrike = 56;
constexpr double kSnapSeconds = 0.02;
constexpr double kTonal = 0.25;  // an onset less tonal than this is a drum's

// Where each beat of the arrangement begins, in whole microseconds from the start of the song.
// The part before the first bar line heard is cut into one to four beats, so that bar lines fall
// every four beats from the arrangement's start.
std::vector<int64_t> BeatMicros(const Analysis& a) {
    std::vector<double> beats = a.beats;
    int barBeat = a.firstBarBeat;
    // A first beat too near the start leaves no room to lead into it: it joins the lead-in.
    const double period = beats.size() >= 2 ? beats[1] - beats[0] : 0.5;
    if (!beats.empty() && beats[0] < 0.5 * period) {
        beats.erase(beats.begin());
        barBeat = (barBeat + 3) % 4;
    }
    const int leadBeats = barBeat == 0 ? 4 : 4 - barBeat;
    std::vector<int64_t> micros;
    const double lead = beats.empty() ? 0 : beats[0];
    for (int i = 0; i < leadBeats; ++i) micros.push_back(std::llround(lead * 1e6 * i / leadBeats));
    for (double t : beats) {
        const int64_t m = std::llround(t * 1e6);
        if (m > micros.back()) micros.push_back(m);
    }
    return micros;
}

class Writer {
  public:
    explicit Writer(std::vector<int64_t> beats) : beats_(std::move(beats)) {}

    // The tick of a moment on the song's clock; within 20 ms of a quarter of a beat, on it.
    int64_t Tick(double seconds) const {
        const int64_t micros = std::llround(seconds * 1e6);
        auto it = std::upper_bound(beats_.begin(), beats_.end(), micros);
        const size_t i = it == beats_.begin() ? 0 : static_cast<size_t>(it - beats_.begin()) - 1;
        const size_t next = std::min(i + 1, beats_.size() - 1);
        const double length = next > i ? static_cast<double>(beats_[next] - beats_[i]) : 5e5;
        const double fraction = static_cast<double>(micros - beats_[i]) / length;
        const double quarter = std::round(fraction * 4) / 4;
        const double off = std::abs(fraction - quarter) * length / 1e6;
        const double ticks = off <= kSnapSeconds ? quarter * kTicks : fraction * kTicks;
        return static_cast<int64_t>(i) * kTicks + std::llround(ticks);
    }

    void Note(double start, double seconds, int channel, int key, int velocity) {
        const int64_t from = Tick(start);
        const int64_t to = std::max(from + 1, Tick(start + std::max(seconds, 0.02)));
        events_.push_back({from,
                           1,
                           {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key),
                            static_cast<uint8_t>(std::clamp(velocity, 1, 127))}});
        events_.push_back(
            {to, 0, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0}});
    }

    std::vector<uint8_t> Bytes() {
        std::vector<uint8_t> track;
        int64_t now = 0;
        auto delta = [&](int64_t tick) {
            uint64_t d = static_cast<uint64_t>(tick - now);
            now = tick;
            uint8_t buffer[10];
            int count = 0;
            buffer[count++] = static_cast<uint8_t>(d & 0x7F);
            while (d >>= 7) buffer[count++] = static_cast<uint8_t>(0x80 | (d & 0x7F));
            while (count) track.push_back(buffer[--count]);
        };
        for (size_t i = 0; i + 1 < beats_.size(); ++i) {
            const int64_t tempo = std::max<int64_t>(1, beats_[i + 1] - beats_[i]);
            events_.push_back(
                {static_cast<int64_t>(i) * kTicks,
                 -1,
                 {0xFF, 0x51, 0x03, static_cast<uint8_t>((tempo >> 16) & 0xFF),
                  static_cast<uint8_t>((tempo >> 8) & 0xFF), static_cast<uint8_t>(tempo & 0xFF)}});
        }
        // The tempo first, then offs before ons at one tick, so a repeated note closes before it
        // sounds again.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
        });
        for (const Event& e : events_) {
            delta(e.tick);
            track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        }
        delta(now);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});

        std::vector<uint8_t> file = {'M',
                                     'T',
                                     'h',
                                     'd',
                                     0,
                                     0,
                                     0,
                                     6,
                                     0,
                                     0,
                                     0,
                                     1,
                                     static_cast<uint8_t>(kTicks >> 8),
                                     static_cast<uint8_t>(kTicks & 0xFF),
                                     'M',
                                     'T',
                                     'r',
                                     'k'};
        const uint32_t size = static_cast<uint32_t>(track.size());
        for (int shift : {24, 16, 8, 0})
            file.push_back(static_cast<uint8_t>((size >> shift) & 0xFF));
        file.insert(file.end(), track.begin(), track.end());
        return file;
    }

  private:
    struct Event {
        int64_t tick;
        int order;
        std::vector<uint8_t> bytes;
    };
    std::vector<int64_t> beats_;
    std::vector<Event> events_;
};

int Velocity(const Onset& o) {
    return static_cast<int>(std::lround(40 + 60 * std::min(o.strength, 1.45)));
}

}  // namespace

platform::midi::MidiFile Arrangement(const Analysis& analysis) {
    Writer writer(BeatMicros(analysis));
    int tuneNotes = 0;
    for (const Onset& o : analysis.onsets)
        tuneNotes += o.pitch >= 0 && o.newPitch && o.tonality >= kTonal;
    // A song with hardly a tune heard (drums alone) is charted from every attack, its lanes
    // following the brightness of each sound instead of a pitch.
    const bool byBrightness = tuneNotes < 16;
    for (const Onset& o : analysis.onsets) {
        const int velocity = Velocity(o);
        const bool tonal = o.pitch >= 0 && o.tonality >= kTonal;
        if (byBrightness) {
            const int key = std::clamp(static_cast<int>(std::lround(o.centroid)), 40, 100);
            writer.Note(o.seconds, std::min(o.sustainSeconds, 0.25), 0, key, velocity);
        } else if (tonal && o.newPitch) {
            writer.Note(o.seconds, o.sustainSeconds, 0, o.pitch, velocity);
        }
        if (o.lowShare >= 0.2)
            writer.Note(o.seconds, 0.05, kDrums, kBassDrum, velocity);
        else if (!tonal)
            writer.Note(o.seconds, 0.05, kDrums, o.strength >= 0.8 ? kSnare : kHat, velocity);
        else if (!o.newPitch)
            writer.Note(o.seconds, 0.05, kDrums, kStrike, velocity);
    }
    const std::vector<uint8_t> bytes = writer.Bytes();
    auto file = platform::midi::MidiFile::ReadBytes(bytes);
    assert(file && "the arrangement written is always a file our reader takes");
    return std::move(*file);
}

}  // namespace audio_chart

std::optional<AudioChart> MakeAudioChart(const song_analysis::Analysis& analysis,
                                         const std::string& slug, Menu::LevelDifficulty difficulty,
                                         std::string* error) {
    const platform::midi::MidiFile file = audio_chart::Arrangement(analysis);
    auto chart = MakeMidiChart(file, slug, difficulty, analysis.seconds, error);
    if (!chart) return std::nullopt;
    return AudioChart{std::move(*chart), analysis.bpm, analysis.seconds};
}
