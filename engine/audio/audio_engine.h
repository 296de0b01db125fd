#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// One playing sound as the mixer sees it. The game side (AudioSource) changes it under the
// engine's lock; the mixer reads it from the audio thread.
struct Voice {
    AudioClipPtr clip;
    bool playing = false;
    bool loop = false;
    float volume = 1;
    std::string mixerGroup;  // "" or a group of the mixer ("Music")
    int64_t position = 0;    // sample frames mixed so far
    bool oneShot = false;    // removed once it ends
};

// Where sound goes: the headless engine only advances positions by simulated time; the device
// engine mixes voices into an audio device and knows what the player hears.
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;
    void Add(const std::shared_ptr<Voice>& v);
    void Remove(const std::shared_ptr<Voice>& v);
    // The position in sample frames the listener hears now. Monotonic while playing.
    virtual int64_t HeardPosition(const Voice& v);
    // Called, with `mutex` held, after a voice's position was set or playing changed, so a
    // smoothed clock can restart in step with the change.
    virtual void Restarted(const Voice&) {}
    // Headless: simulated time passes.
    virtual void Advance(double /*seconds*/) {}
    // The output the player hears, by the name the system gives it ("" when it has none).
    virtual std::string OutputName() const { return outputName_; }
    // Opens the output again after it was lost, playing voices going on from where the player
    // last heard them. False, with the reason, when no output can be opened.
    virtual bool ReopenOutput(std::string* /*error*/) {
        ++reopened_;
        return true;
    }
    int timesReopened() const { return reopened_; }
    // Whether a device the system reports gone (by its SDL id) is the one this engine plays on.
    virtual bool PlaysOn(uint32_t /*deviceId*/) const { return false; }
    // Headless: the name of the output the simulation stands for.
    void SetOutputName(std::string name) { outputName_ = std::move(name); }
    // Adds to `out` the latest out.size() frames the listener has heard on `channel` (0 left,
    // 1 right): every playing voice's clip up to its heard position, with volume and group gain.
    void MixHeard(std::vector<float>& out, int channel);
    // Gain of a mixer group, linear.
    void SetGroupGain(const std::string& group, float gain);
    float GroupGain(const std::string& group) const;

    std::mutex mutex;  // guards voices and their fields against the audio thread

  protected:
    std::vector<std::shared_ptr<Voice>> voices_;
    std::string outputName_;
    int reopened_ = 0;
    std::vector<std::pair<std::string, float>> groupGains_;

  private:
    std::vector<float> window_;  // MixHeard's samples of one voice, kept to spare an allocation
};

class HeadlessAudio : public AudioEngine {
  public:
    void Advance(double seconds) override;

  private:
    // Fractions of a sample frame carried over between frames, so that 60 frames of 1/60 s give
    // exactly one second of samples.
    std::vector<std::pair<const Voice*, double>> carry_;
};

}  // namespace engine
