#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples, -1 to 1.
struct AudioClip {
    std::string name;
    int frequency = 44100;  // sample frames per second
    int channels = 2;
    int64_t samples = 0;    // length in sample frames
    std::vector<float> data;

    double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
    // Copies sample frames from `offsetSamples` into `out` (interleaved), as far as the clip reaches.
    void GetData(std::vector<float>& out, int64_t offsetSamples) const;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Makes a clip of `seconds` of silence, for tests and for charts played without their music.
AudioClipPtr MakeSilentClip(std::string name, double seconds, int frequency = 44100, int channels = 2);

}  // namespace engine
