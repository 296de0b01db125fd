#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr clip() const;
    void SetClip(
        AudioClipPtr clip);  // stops playback and rewinds, as changing a source's clip does
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    std::string outputMixerGroup;  // "Music", "Effects", or "" for none

    void Play();  // from the start, or from the position set with SetTimeSamples
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    // The play position the player hears, in sample frames of the clip.
    int timeSamples() const;
    void SetTimeSamples(int samples);
    float time() const;  // seconds
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);

    void Awake() override;
    void Update() override;  // passes volume and loop changes to the mixer

  private:
    AudioEngine& Engine() const;
    std::shared_ptr<Voice> voice_;
    bool paused_ = false;
};

// The mixer's exposed parameters, in decibels. A parameter named after a group ("MusicVol" for
// "Music") sets that group's gain.
class AudioMixer {
  public:
    static bool SetFloat(const std::string& name, float decibels);
    static bool GetFloat(const std::string& name, float& decibels);
};

}  // namespace engine
