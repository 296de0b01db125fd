#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace engine {

void AudioClip::GetData(std::vector<float>& out, int64_t offsetSamples) const {
    std::fill(out.begin(), out.end(), 0.0f);
    if (offsetSamples < 0 || channels <= 0) return;
    const size_t start = static_cast<size_t>(offsetSamples) * channels;
    if (start >= data.size()) return;
    const size_t n = std::min(out.size(), data.size() - start);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(start), n, out.begin());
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
