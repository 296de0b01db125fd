#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace engine {

void AudioClip::ReadFrames(int64_t first, int64_t frames, float* out) const {
    if (channels <= 0 || frames <= 0) return;
    std::fill(out, out + frames * channels, 0.0f);
    const int64_t from = std::max<int64_t>(first, 0), to = std::min(first + frames, samples);
    if (from >= to) return;
    float* into = out + (from - first) * channels;
    if (stream) {
        stream->Read(from, to - from, into);
        return;
    }
    // A clip built in memory may hold fewer samples than it claims; the rest is silence.
    const auto held = static_cast<int64_t>(data.size()) / channels;
    if (from >= held) return;
    std::copy_n(data.begin() + from * channels, (std::min(to, held) - from) * channels, into);
}

void AudioClip::GetData(std::vector<float>& out, int64_t offsetSamples) const {
    std::fill(out.begin(), out.end(), 0.0f);
    if (offsetSamples < 0 || channels <= 0) return;
    const auto frames = static_cast<int64_t>(out.size()) / channels;
    ReadFrames(offsetSamples, frames, out.data());
    // A buffer that is no whole number of frames gets the first channels of one more frame.
    if (const auto rest = static_cast<int64_t>(out.size()) - frames * channels; rest > 0) {
        std::vector<float> frame(static_cast<size_t>(channels));
        ReadFrames(offsetSamples + frames, 1, frame.data());
        std::copy_n(frame.begin(), rest, out.end() - rest);
    }
}

AudioClipPtr MakeSilentClip(std::string name, double seconds, int frequency, int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->channels = channels;
    clip->samples = static_cast<int64_t>(seconds * frequency);
    clip->data.assign(static_cast<size_t>(clip->samples) * channels, 0.0f);
    return clip;
}

}  // namespace engine
