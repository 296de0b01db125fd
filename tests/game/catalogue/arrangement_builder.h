#pragma once
// Small multi-track arrangements for the tests of charts made from ordinary MIDI: notes are given
// at absolute ticks and written, track by track, as a Standard MIDI File.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/midi/midi_file.h"
#include "tests/platform/midi/midi_builder.h"

namespace catalogue_test {

class Arrangement {
  public:
    static constexpr int kQuarter = 480;  // ticks; at the default 120 bpm a quarter is 0.5 s
    static constexpr int kDrums = 9;

    // A new track; notes added after it go into it.
    Arrangement& Track(std::string name, int channel) {
        tracks_.push_back({std::move(name), channel, {}});
        return *this;
    }
    Arrangement& Note(int tick, int ticks, int pitch, int velocity = 100) {
        tracks_.back().notes.push_back({tick, ticks, pitch, velocity});
        return *this;
    }
    // Beats of four quarter notes from `fromBar` for `bars` bars: kick on 1 and 3, snare on 2
    // and 4, a closed hat on every `hatTicks`.
    Arrangement& Beat(int fromBar, int bars, int hatTicks = kQuarter / 2) {
        const int start = fromBar * 4 * kQuarter, end = start + bars * 4 * kQuarter;
        for (int t = start; t < end; t += kQuarter)
            Note(t, kQuarter / 4, (t / kQuarter) % 2 ? 38 : 36, 110);
        for (int t = start; t < end; t += hatTicks) Note(t, hatTicks / 2, 42, 60);
        return *this;
    }

    midi_test::Bytes Bytes() const {
        midi_test::TrackBuilder conductor;
        conductor.Meta(0, 0x03, {'s', 'o', 'n', 'g'})
            .Meta(0, 0x58, {4, 2, 24, 8})
            .Tempo(0, 500000)
            .EndOfTrack();
        std::vector<midi_test::TrackBuilder> out = {conductor};
        for (const TrackNotes& track : tracks_) {
            // (tick, off before on, pitch, velocity)
            std::vector<std::tuple<int, int, int, int>> events;
            for (const NoteAt& n : track.notes) {
                events.push_back({n.tick, 1, n.pitch, n.velocity});
                events.push_back({n.tick + n.ticks, 0, n.pitch, 0});
            }
            std::sort(events.begin(), events.end());
            midi_test::TrackBuilder t;
            t.Meta(0, 0x03, midi_test::Bytes(track.name.begin(), track.name.end()));
            int now = 0;
            for (const auto& [tick, on, pitch, velocity] : events) {
                const auto delta = static_cast<uint32_t>(tick - now);
                if (on)
                    t.NoteOn(delta, pitch, velocity, track.channel);
                else
                    t.NoteOff(delta, pitch, track.channel);
                now = tick;
            }
            out.push_back(t.EndOfTrack());
        }
        return midi_test::File(kQuarter, out);
    }

    platform::midi::MidiFile File() const { return *platform::midi::MidiFile::ReadBytes(Bytes()); }

  private:
    struct NoteAt {
        int tick, ticks, pitch, velocity;
    };
    struct TrackNotes {
        std::string name;
        int channel;
        std::vector<NoteAt> notes;
    };
    std::vector<TrackNotes> tracks_;
};

}  // namespace catalogue_test
