#pragma once
#include <vector>

#include "engine/audio/spectrum.h"

namespace engine {

// The ear of the current world: what the player hears now, the mix of every playing sound at
// its heard position, with its volume and its mixer group's gain.
class AudioListener {
  public:
    // The latest `samples.size()` samples of the output on `channel` (0 left, 1 right).
    static void GetOutputData(std::vector<float>& samples, int channel);
    // The spectrum of the latest output on `channel` into `samples` (see ComputeSpectrum); a size
    // that is not a power of two from 64 to 8192 is logged and leaves zeros.
    static void GetSpectrumData(std::vector<float>& samples, int channel, FFTWindow window);
};

}  // namespace engine
