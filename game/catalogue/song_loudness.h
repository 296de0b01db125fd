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

// The gain in dB that brings a song to the target, held down so its true peak stays under the
// ceiling.
double PlayGainDb(const SongLoudness& loudness);
