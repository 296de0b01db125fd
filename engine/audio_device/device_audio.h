#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio_device/callback_clock.h"

namespace engine {

struct AudioDeviceOptions {
    int frequency = 44100;
    int bufferFrames = 1024;  // about 23 ms at 44.1 kHz
    int latencyFrames = -1;   // frames queued ahead of a new buffer; -1: one buffer
};

// The sound the player hears: mixes the world's voices into an audio device on the device's own
// thread, and reports each voice's position as it comes out of the speaker.
//
// The song clock (HeardPosition) starts from the position mixed before the latest callback, less
// the frames still queued in the device ahead of that buffer, and moves on with the filtered
// callback clock, so it is smooth between callbacks. It never goes backwards while a voice plays,
// and never runs more than one buffer ahead of where the next callback will put it, so a stalled
// device stops the clock instead of letting it run away from the music.
class DeviceAudio : public AudioEngine {
  public:
    static constexpr int kChannels = 2;  // the device is always stereo

    // An engine for a device of `frequency` frames per second that asks for `bufferFrames` at a
    // time, with `latencyFrames` queued in the device when a callback starts (one buffer when
    // -1, as with a double-buffered device). Mixes only when Render is called: OpenDeviceAudio
    // makes one that a device drives.
    explicit DeviceAudio(int frequency = 44100, int bufferFrames = 1024, int latencyFrames = -1);
    ~DeviceAudio() override;
    DeviceAudio(const DeviceAudio&) = delete;
    DeviceAudio& operator=(const DeviceAudio&) = delete;

    // Mixes the next `frames` stereo frames into `out` (interleaved floats) and moves the voices
    // on. The audio callback; takes the engine's lock.
    void Render(float* out, int frames);

    int64_t HeardPosition(const Voice& v) override;
    bool ReopenOutput(std::string* error) override;
    bool PlaysOn(uint32_t deviceId) const override { return device_ != 0 && device_ == deviceId; }
    void Restarted(const Voice& v) override;
    // On the main thread: lets go of finished one-shot sounds (never freed on the audio thread).
    void Advance(double seconds) override;

    // Sound that the output holds beyond the device's buffers, which its callbacks cannot see (a
    // browser's audio context reports it): the song clock stays behind by as much, so it tells
    // what is heard. Seconds, 0 or more.
    void SetOutputLatency(double seconds);
    double outputLatencySeconds() const {
        return static_cast<double>(outputLatencyFrames_) / frequency_;
    }

    int frequency() const { return frequency_; }
    int bufferFrames() const { return bufferFrames_; }
    int latencyFrames() const { return latencyFrames_; }
    const std::string& driver() const { return driver_; }
    // Device frames mixed since the engine started; read from any thread.
    int64_t framesRendered() const { return framesRendered_.load(std::memory_order_acquire); }

  private:
    friend std::unique_ptr<DeviceAudio> OpenDeviceAudio(const AudioDeviceOptions&, std::string*);

    // What the mixer keeps about one voice between callbacks.
    struct VoiceClock {
        int64_t restartPosition = 0;  // clip frame the voice (re)started from
        double mixPosition = 0;       // clip frame of the next frame to mix, fractional
        int64_t mixedFrames =
            0;  // device frames mixed since the restart, before the latest callback
        int callbackFrames = 0;  // frames of the latest callback that mixed this voice; 0: none yet
        int64_t wraps = 0;       // times a looping voice went back to its start
        int64_t tailFrames = 0;  // silent frames mixed after the clip's end
        double heardFrames = 0;  // device frames last reported as heard, since the restart
        std::weak_ptr<const Voice> owner;  // tells a voice from a later one at the same address
    };

    bool OpenDevice(int askedBufferFrames, int askedLatencyFrames, std::string* error);
    void MixVoice(Voice& v, VoiceClock& c, float* out, int frames);
    VoiceClock& ClockOf(const Voice& v);
    double Now() const;

    int frequency_;
    int bufferFrames_;
    int latencyFrames_;
    int64_t outputLatencyFrames_ = 0;  // beyond latencyFrames_, as the output reports it
    std::string driver_;
    std::vector<float> mixWindow_;  // the audio thread's window of a streamed clip
    uint32_t device_ = 0;           // the SDL device mixing into this engine; 0 when driven by hand
    int askedBufferFrames_ = 1024, askedLatencyFrames_ = -1;  // as opened, for a reopening
    CallbackClock callbackClock_;
    std::unordered_map<const Voice*, VoiceClock> clocks_;
    std::vector<std::shared_ptr<Voice>> finished_;  // ended one-shots, freed on the main thread
    std::atomic<int64_t> framesRendered_{0};
    int64_t epochNs_;  // steady-clock origin of Now()
};

// Opens the default audio output with SDL (SDL_AUDIODRIVER picks the driver; "dummy" has no
// sound card) and starts mixing. Null, with the reason in `error`, when no device can be opened;
// the game then runs on a silent clock (World's default engine).
std::unique_ptr<DeviceAudio> OpenDeviceAudio(const AudioDeviceOptions& options = {},
                                             std::string* error = nullptr);

// What the output reports of its latency beyond the device's own `deviceSeconds` of buffers, in
// seconds: on a page, from the audio context's clock; 0 where the output reports nothing (a
// desktop's SDL).
double ReportedOutputLatency(double deviceSeconds);

}  // namespace engine
