#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/midi_file.h"

// The bars and beats of a MIDI file, from its time-signature events (4/4 until the first one).
// Bars are counted from 0 at tick 0; a new metre starts a new bar at its own tick.
class MidiMetre {
  public:
    explicit MidiMetre(const platform::midi::MidiFile& file);

    int64_t BarIndex(int64_t tick) const;
    int64_t BarStart(int64_t bar) const;
    int64_t BarTicks(int64_t bar) const;
    int64_t BeatTicks(int64_t bar) const;
    // How strongly a listener feels a tick: 4 on the bar line, 3 half way through a bar of an even
    // number of beats, 2 on a beat, 1 on a half beat, 0.5 on a quarter of a beat, 0 elsewhere.
    double Strength(int64_t tick) const;
    // "4/4", or "2/4, then 4/4 from bar 12".
    std::string Describe() const;

  private:
    struct Segment {
        int64_t startTick = 0;
        int64_t firstBar = 0;
        int64_t barTicks = 0;
        int64_t beatTicks = 0;
        int numerator = 4, denominator = 4;
    };
    const Segment& SegmentAtTick(int64_t tick) const;
    const Segment& SegmentOfBar(int64_t bar) const;

    std::vector<Segment> segments_;  // by start tick, the first at tick 0
};
