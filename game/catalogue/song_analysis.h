#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Listening to a song's decoded samples: where its sounds begin (onsets), its beats (the tempo and
// its changes), which pitch each sound brings and how long it lasts. The charts of a player's own
// songs are made from this (audio_chart_maker.h).
//
// The song is heard in mono at half its rate (11 kHz of bandwidth is plenty to hear attacks and
// tunes), through a 1024-sample window every 128 samples (5.8 ms). Each window keeps three
// figures and the loudness of the 72 semitones from C2 to B7, so memory grows with the song by
// about 3 KB a second (12 MB for 4 minutes), beside the half-rate copy of the samples.
//
// The analysis runs in steps (`Step`), so a game can show its progress between frames without a
// thread; it is deterministic: the same samples always give the same result.
namespace song_analysis {

struct Onset {
    double seconds = 0;     // on the song's clock, sample 0 at 0
    double strength = 0;    // how sharp the attack is, 1 the song's median onset
    double lowShare = 0;    // of the attack's rise, the share below 150 Hz (a bass drum)
    int pitch = -1;         // MIDI note number of the sound that begins, -1 if it has none
    bool newPitch = false;  // the pitch was not already sounding (a tune's note, not a re-strike)
    double tonality = 0;    // how clearly one pitch stands out, 0 (noise) to 1
    double sustainSeconds = 0;  // how long that pitch keeps sounding
    double centroid = 0;        // the attack's spectral centre, as a MIDI note number
};

struct Analysis {
    double seconds = 0;         // the song's length
    double peak = 0;            // largest sample magnitude
    std::vector<Onset> onsets;  // by time
    std::vector<double> beats;  // seconds of every beat from the start to past the end
    int firstBarBeat = 0;       // index in `beats` of a bar line (4 beats a bar)
    double bpm = 0;             // the median tempo
};

class SongAnalyser {
  public:
    // `samples` interleaved, `channels` per frame, at `rate` frames a second. They must stay alive
    // until `Finish`.
    SongAnalyser(std::span<const float> samples, int channels, int rate);

    // Does a part of the work; returns true once everything is done. `Progress` rises from 0 to 1.
    bool Step();
    double Progress() const;
    bool Done() const { return stage_ == Stage::Done; }

    // The result, once `Step` has returned true.
    const Analysis& Result() const { return result_; }

    // Runs every step at once.
    static Analysis Analyse(std::span<const float> samples, int channels, int rate);

  private:
    enum class Stage { Downmix, Spectra, Onsets, Beats, Done };
    void Downmix();
    void SpectraStep();
    void FindOnsets();
    void TrackBeats();
    void DescribeOnset(Onset& onset, size_t frame) const;
    double FrameSeconds(double frame) const;  // where a sound whose attack shows at `frame` begins
    double FrameOf(double seconds) const;

    std::span<const float> samples_;
    int channels_, rate_;
    double hopSeconds_ = 0;
    Stage stage_ = Stage::Downmix;
    std::vector<float> mono_;
    size_t frames_ = 0, nextFrame_ = 0;
    std::vector<float> flux_, lowFlux_, centroid_;  // by window
    std::vector<float> bands_;                      // by window, 72 semitones each (log)
    std::vector<float> previousLog_;
    Analysis result_;
};

}  // namespace song_analysis
