#pragma once
#include <span>

// How loud a song is heard, by the broadcast standard's measure (EBU R128 / ITU-R BS.1770): the
// integrated loudness over the whole song (K-weighted, 400 ms blocks every 100 ms, gated at
// -70 LUFS and 10 LU below the ungated mean) and the true peak (4 times oversampled).
struct SongLoudness {
    double integratedLufs = -70;  // -70 for a song with no block above the absolute gate
    double truePeakDbtp = -120;
};

// `samples` interleaved, `channels` a frame (each weighted 1, as left and right are), `rate`
// frames a second.
SongLoudness MeasureLoudness(std::span<const float> samples, int channels, int rate);

inline constexpr double kTargetLufs = -16;  // every song plays this loud
inline constexpr double kCeilingDbtp = -1;  // and no sample passes this

// The gain in dB that brings a song to the target: at most 20 dB up, so a song recorded far too
// quietly keeps its hiss where it was.
double PlayGainDb(const SongLoudness& loudness);

// Plays the gain into the samples, in place, with a look-ahead limiter (5 ms ahead, 80 ms to let
// go) holding every sample 1.5 dB under full scale, so no peak between them passes the ceiling
// either: a song whose peaks stand far above its loudness is still brought to the target.
void ApplyPlayGain(std::span<float> samples, int channels, int rate, double gainDb);
