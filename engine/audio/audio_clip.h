#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where a clip's samples come from when they are not all held in memory: a song decoded piece by
// piece as it is read. Safe to read from the audio thread and the main thread at once.
class SampleStream {
  public:
    virtual ~SampleStream() = default;
    // Copies `frames` sample frames from `first` (interleaved) into `out`; frames the stream cannot
    // give read as silence.
    virtual void Read(int64_t first, int64_t frames, float* out) = 0;
};

// Decoded sound: interleaved float samples, -1 to 1, held in `data` or read through `stream`.
struct AudioClip {
    std::string name;
    int frequency = 44100;  // sample frames per second
    int channels = 2;
    int64_t samples = 0;      // length in sample frames
    std::vector<float> data;  // empty when the clip streams
    std::shared_ptr<SampleStream> stream;

    double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
    // Copies `frames` sample frames from `first` into `out` (interleaved); frames outside the clip
    // read as silence.
    void ReadFrames(int64_t first, int64_t frames, float* out) const;
    // Copies sample frames from `offsetSamples` into `out` (interleaved), as far as the clip
    // reaches.
    void GetData(std::vector<float>& out, int64_t offsetSamples) const;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Makes a clip of `seconds` of silence, for tests and for charts played without their music.
AudioClipPtr MakeSilentClip(std::string name, double seconds, int frequency = 44100,
                            int channels = 2);

}  // namespace engine
