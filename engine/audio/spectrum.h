#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The window laid over the samples before the transform; it trades how sharp a peak is for how
// far a loud tone leaks into its neighbours.
enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

// A spectrum has a power of two of bins, from 64 to 8192.
bool IsSpectrumSize(size_t bins);

// Fills `bins` (a spectrum size) with the magnitudes of the last 2 × bins.size() samples of
// `signal` (fewer are taken as silence before them). Bin i is centred on i × rate / (2 × bins)
// Hz, so the bins reach from 0 to half the sample rate. Scaled so that a sine of amplitude A at a
// bin's centre reads about A in that bin, whatever the window.
void ComputeSpectrum(const std::vector<float>& signal, FFTWindow window, std::vector<float>& bins);

}  // namespace engine
