#include "engine/audio_device/device_audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {
int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Frames of one clip as stereo pairs (a mono clip plays on both sides). A streamed clip is read a
// window at a time, so a callback asks its stream once or twice, not once per frame.
class ClipFrames {
  public:
    ClipFrames(const AudioClip& clip, std::vector<float>& window) : clip_(clip), window_(window) {}
    void At(int64_t frame, float& left, float& right) {
        const float* f;
        if (!clip_.stream) {
            f = clip_.data.data() + static_cast<size_t>(frame) * clip_.channels;
        } else {
            if (!loaded_ || frame < start_ || frame >= start_ + kWindowFrames) {
                loaded_ = true;
                start_ = frame;
                window_.resize(static_cast<size_t>(kWindowFrames * clip_.channels));
                clip_.ReadFrames(start_, kWindowFrames, window_.data());
            }
            f = window_.data() + static_cast<size_t>(frame - start_) * clip_.channels;
        }
        left = f[0];
        right = clip_.channels > 1 ? f[1] : left;
    }

  private:
    static constexpr int64_t kWindowFrames = 2048;
    const AudioClip& clip_;
    std::vector<float>& window_;
    bool loaded_ = false;
    int64_t start_ = 0;  // the clip frame of window_[0]
};
}  // namespace

DeviceAudio::DeviceAudio(int frequency, int bufferFrames, int latencyFrames)
    : frequency_(frequency),
      bufferFrames_(bufferFrames),
      latencyFrames_(latencyFrames < 0 ? bufferFrames : latencyFrames),
      callbackClock_(frequency, bufferFrames),
      epochNs_(SteadyNs()) {}

double DeviceAudio::Now() const { return static_cast<double>(SteadyNs() - epochNs_) * 1e-9; }

DeviceAudio::VoiceClock& DeviceAudio::ClockOf(const Voice& v) {
    VoiceClock& c = clocks_[&v];
    if (c.owner.expired() || c.owner.lock().get() != &v) {
        c = VoiceClock{};
        c.restartPosition = v.position;
        c.mixPosition = static_cast<double>(v.position);
        for (auto& live : voices_)
            if (live.get() == &v) c.owner = live;
    }
    return c;
}

void DeviceAudio::Restarted(const Voice& v) {
    VoiceClock& c = ClockOf(v);
    auto owner = c.owner;
    c = VoiceClock{};
    c.restartPosition = v.position;
    c.mixPosition = static_cast<double>(v.position);
    c.owner = owner;
}

void DeviceAudio::Render(float* out, int frames) {
    // Taken before the lock, so that waiting for the main thread does not move the instant.
    const double now = Now();
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
    {
        std::lock_guard lock(mutex);
        callbackClock_.OnCallback(now, frames);
        for (auto& v : voices_)
            if (v->playing && v->clip && v->clip->channels > 0)
                MixVoice(*v, ClockOf(*v), out, frames);
        // Ended one-shots leave the mix here but are freed on the main thread.
        for (auto it = voices_.begin(); it != voices_.end();) {
            if ((*it)->oneShot && !(*it)->playing) {
                finished_.push_back(std::move(*it));
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (int i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    framesRendered_.fetch_add(frames, std::memory_order_release);
}

void DeviceAudio::MixVoice(Voice& v, VoiceClock& c, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    // The voice's clock moves on to this callback.
    c.mixedFrames += c.callbackFrames;
    c.callbackFrames = frames;
    // A clip that has ended keeps its voice until its last frame has left the speaker, so the
    // song clock reaches the end before the source reports that it stopped.
    if (c.tailFrames >= latencyFrames_ || clip.samples == 0) {
        v.playing = false;
        v.position = clip.samples;
        return;
    }
    const double step = static_cast<double>(clip.frequency) / frequency_;
    const float gain = v.volume * GroupGain(v.mixerGroup);
    const double end = static_cast<double>(clip.samples);
    ClipFrames clipFrames(clip, mixWindow_);
    int f = 0;
    for (; f < frames; ++f) {
        if (c.mixPosition >= end) {
            if (!v.loop) break;
            c.mixPosition = std::fmod(c.mixPosition, end);
            ++c.wraps;
        }
        const auto i = static_cast<int64_t>(c.mixPosition);
        float left, right;
        clipFrames.At(i, left, right);
        const double frac = c.mixPosition - static_cast<double>(i);
        if (frac > 0) {
            // Linear interpolation for clips at another rate than the device's.
            float nextLeft = 0, nextRight = 0;
            if (i + 1 < clip.samples)
                clipFrames.At(i + 1, nextLeft, nextRight);
            else if (v.loop)
                clipFrames.At(0, nextLeft, nextRight);
            left += static_cast<float>(frac) * (nextLeft - left);
            right += static_cast<float>(frac) * (nextRight - right);
        }
        out[2 * f] += gain * left;
        out[2 * f + 1] += gain * right;
        c.mixPosition += step;
    }
    c.tailFrames += frames - f;
    v.position = std::min(static_cast<int64_t>(c.mixPosition), clip.samples);
}

int64_t DeviceAudio::HeardPosition(const Voice& v) {
    auto it = clocks_.find(&v);
    if (it == clocks_.end() || it->second.owner.lock().get() != &v ||
        it->second.callbackFrames == 0 || !v.clip)
        return v.position;  // not mixed since it (re)started: nothing of it has been heard yet
    VoiceClock& c = it->second;
    const AudioClip& clip = *v.clip;
    // At the latest callback the device still held `latencyFrames_` of earlier sound; from there
    // the filtered clock moves on. By the next callback the clock should have moved one buffer,
    // and it may run one buffer past that before it waits, never past what has been mixed.
    double heard = static_cast<double>(c.mixedFrames - latencyFrames_ - outputLatencyFrames_) +
                   callbackClock_.FramesSinceCallback(Now());
    const double ceiling = std::min<double>(
        c.mixedFrames + c.callbackFrames, c.mixedFrames - latencyFrames_ + 2.0 * c.callbackFrames);
    heard = std::max({std::min(heard, ceiling), c.heardFrames, 0.0});
    c.heardFrames = heard;

    double position = static_cast<double>(c.restartPosition) + heard * clip.frequency / frequency_;
    if (clip.samples > 0) {
        // A looping voice is heard wrapping only as often as the mixer wrapped it.
        const auto laps =
            std::min(static_cast<int64_t>(position / static_cast<double>(clip.samples)), c.wraps);
        position -= static_cast<double>(laps * clip.samples);
    }
    return std::clamp(static_cast<int64_t>(position), int64_t{0}, clip.samples);
}

void DeviceAudio::SetOutputLatency(double seconds) {
    const auto frames =
        static_cast<int64_t>(std::lround(std::clamp(seconds, 0.0, 1.0) * frequency_));
    std::lock_guard lock(mutex);
    outputLatencyFrames_ = frames;
}

void DeviceAudio::Advance(double) {
    // Read afresh each frame: a browser learns its output's latency once the sound runs, and a
    // new output (headphones) has its own.
    if (device_ != 0)
        SetOutputLatency(ReportedOutputLatency(static_cast<double>(latencyFrames_) / frequency_));
    std::vector<std::shared_ptr<Voice>> finished;
    {
        std::lock_guard lock(mutex);
        finished.swap(finished_);
        std::erase_if(clocks_, [&](const auto& entry) {
            const auto owner = entry.second.owner.lock();
            return !owner || std::none_of(voices_.begin(), voices_.end(),
                                          [&](auto& v) { return v == owner; });
        });
    }
    // `finished` is freed here, outside the lock and off the audio thread.
}

}  // namespace engine
