/*
 * Clears the caller's buffer, then lets the current world's audio engine add what was heard, since
 * MixHeard adds and never clears. The spectrum goes through a buffer of its own before
 * ComputeSpectrum fills the bins.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

void AudioListener::GetOutputData(std::vector<float>& samples, int channel) {
    std::fill(samples.begin(), samples.end(), 0.0f);
    World::Current().audio().MixHeard(samples, channel);
}

void AudioListener::GetSpectrumData(std::vector<float>& samples, int channel, FFTWindow window) {
    std::fill(samples.begin(), samples.end(), 0.0f);
    if (!IsSpectrumSize(samples.size())) {
        LogError("GetSpectrumData: " + std::to_string(samples.size()) +
                 " bins; use a power of two from 64 to 8192");
        return;
    }
    // Taken every frame by the beat decorations: the room for what was heard is kept.
    thread_local std::vector<float> output;
    // Each bin takes two samples: 64 bins need 128.
    output.assign(2 * samples.size(), 0.0f);
    World::Current().audio().MixHeard(output, channel);
    ComputeSpectrum(output, window, samples);
}

}  // namespace engine
