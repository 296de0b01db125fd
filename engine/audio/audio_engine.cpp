/*
 * Keeps the voices and group gains, mixes what the listener has just heard, and in the headless
 * engine moves voices on by simulated time. Advance sets each position, HeardPosition reports it,
 * and MixHeard reads backwards from there. The voices are shared with their AudioSource, so the
 * work on the list runs under `mutex`.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A voice already listed is left alone, so playing a source again can't make it sound twice.
void AudioEngine::Add(const std::shared_ptr<Voice>& v) {
    std::lock_guard lock(mutex);
    if (std::find(voices_.begin(), voices_.end(), v) == voices_.end()) voices_.push_back(v);
}

void AudioEngine::Remove(const std::shared_ptr<Voice>& v) {
    std::lock_guard lock(mutex);
    std::erase(voices_, v);
}

int64_t AudioEngine::HeardPosition(const Voice& v) { return v.position; }

void AudioEngine::MixHeard(std::vector<float>& out, int channel) {
    std::lock_guard lock(mutex);
    const auto frames = static_cast<int64_t>(out.size());
    for (auto& v : voices_) {
        if (!v->playing || !v->clip || v->clip->channels <= 0) continue;
        const AudioClip& clip = *v->clip;
        const int c =
            std::clamp(channel, 0, clip.channels - 1);  // a mono clip is heard on both sides
        const float gain = v->volume * GroupGain(v->mixerGroup);
        const int64_t end = std::min(HeardPosition(*v), clip.samples);
        // Only the window that was heard is read, so a streamed song decodes just that.
        const int64_t skip = std::max<int64_t>(0, frames - end);
        window_.resize(static_cast<size_t>((frames - skip) * clip.channels));
        clip.ReadFrames(end - frames + skip, frames - skip, window_.data());
        for (int64_t i = skip; i < frames; ++i)
            out[static_cast<size_t>(i)] +=
                gain * window_[static_cast<size_t>((i - skip) * clip.channels + c)];
    }
}

void AudioEngine::SetGroupGain(const std::string& group, float gain) {
    std::lock_guard lock(mutex);
    for (auto& [name, g] : groupGains_)
        if (name == group) {
            g = gain;
            return;
        }
    groupGains_.push_back({group, gain});
}

// Takes no lock because MixHeard calls it while holding `mutex`, which a thread can't lock twice.
// A group never set has gain 1.
float AudioEngine::GroupGain(const std::string& group) const {
    for (auto& [name, g] : groupGains_)
        if (name == group) return g;
    return 1.0f;
}

void HeadlessAudio::Advance(double seconds) {
    std::lock_guard lock(mutex);
    // Entries are keyed by address, so those of removed voices go first; a new voice at the same
    // address would inherit the old fraction.
    std::erase_if(carry_, [&](auto& c) {
        return std::none_of(voices_.begin(), voices_.end(),
                            [&](auto& v) { return v.get() == c.first; });
    });
    for (auto& v : voices_) {
        if (!v->playing || !v->clip) continue;
        auto it =
            std::find_if(carry_.begin(), carry_.end(), [&](auto& c) { return c.first == v.get(); });
        if (it == carry_.end()) {
            carry_.push_back({v.get(), 0.0});
            it = carry_.end() - 1;
        }
        // At 22050 Hz, 1/60 s is 367.5 frames: the first step moves 367 and carries 0.5, the next
        // moves 368.
        const double exact = seconds * v->clip->frequency + it->second;
        const auto whole = static_cast<int64_t>(std::floor(exact));
        it->second = exact - static_cast<double>(whole);
        v->position += whole;
        if (v->position >= v->clip->samples) {
            if (v->loop && v->clip->samples > 0) {
                // Keeps the overshoot: position 1200 in a 1000-frame loop becomes 200.
                v->position %= v->clip->samples;
            } else {
                v->position = v->clip->samples;
                v->playing = false;
            }
        }
    }
    std::erase_if(voices_, [](auto& v) { return v->oneShot && !v->playing; });
}

}  // namespace engine
