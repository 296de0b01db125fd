#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/midi/midi_file.h"

// Authoring: which voice of an ordinary arrangement carries the tune. A voice is the notes of one
// channel of one track; the drums (channel 10) are never the tune.
struct VoiceSummary {
    int track = 0;
    int channel = 0;  // 0..15, 9 the drums
    std::string trackName;
    int notes = 0;
    int onsets = 0;  // distinct start ticks: a chord counts once
    int lowestPitch = 0, highestPitch = 0;
    double meanPitch = 0;    // of the highest note at each onset
    double medianBeats = 0;  // of the note lengths, in quarter notes
    double melodyScore = 0;  // how much it sounds like a tune; 0 for the drums
    bool drums() const { return channel == 9; }
};

struct VoiceChoice {
    std::vector<VoiceSummary> voices;  // in track, then channel order
    int main = -1;                     // index into `voices`, -1 when no voice can carry a tune
    int fill = -1;  // the voice whose notes stand in the bars where the main voice is silent
};

// Scores every voice: many separate onsets (a tune moves note by note), one note at a time (pads
// and strummed chords sound several), in the singing register (a bass line lies below it), short
// notes rather than sustained ones, and more than a couple of pitches. The best voice is the main
// one; the second best, when it scores at least a fifth of the best, fills the main voice's rests.
VoiceChoice ChooseVoices(const std::vector<platform::midi::Note>& notes,
                         const platform::midi::MidiFile& file);
