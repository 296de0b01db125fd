/*
 * Plays sound for a game object by steering a Voice that the audio engine mixes on its own thread,
 * so changes to the voice's playback state are made under the engine's mutex and followed by
 * Restarted. The public volume, loop and group are plain values that reach the voice only through
 * Play and Update. One-shots get voices of their own, and the mixer functions turn decibels into
 * group gains of the current world.
 */
#include "engine/audio/audio_source.h"

#include <cmath>
#include <map>

#include "engine/world.h"

namespace engine {

AudioSource::AudioSource() : voice_(std::make_shared<Voice>()) {}

// The copy shares the clip but not the voice, so it starts stopped at frame 0 and playing one
// source leaves the other alone.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      volume(o.volume),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      outputMixerGroup(o.outputMixerGroup),
      voice_(std::make_shared<Voice>()) {
    voice_->clip = o.voice_->clip;
}

AudioSource::~AudioSource() {
    if (World::HasCurrent() && voice_) World::Current().audio().Remove(voice_);
}

AudioEngine& AudioSource::Engine() const { return gameObject().world().audio(); }

AudioClipPtr AudioSource::clip() const { return voice_->clip; }

void AudioSource::SetClip(AudioClipPtr clip) {
    AudioEngine& e = Engine();
    std::lock_guard lock(e.mutex);
    voice_->clip = std::move(clip);
    voice_->playing = false;
    voice_->position = 0;
    paused_ = false;
    e.Restarted(*voice_);
}

void AudioSource::Play() {
    AudioEngine& e = Engine();
    if (!voice_->clip) return;
    e.Add(voice_);  // first: the mixer skips it until it is set playing below
    std::lock_guard lock(e.mutex);
    // A finished clip starts over, but a position set beforehand is kept: with 1000 frames, 1000
    // goes back to 0 and 400 stays. A paused source skips both resets, which is how UnPause
    // resumes where Pause stopped.
    if (!paused_ && voice_->position >= voice_->clip->samples) voice_->position = 0;
    if (voice_->playing && !paused_) voice_->position = 0;  // Play restarts a playing source
    voice_->volume = volume;
    voice_->loop = loop;
    voice_->mixerGroup = outputMixerGroup;
    voice_->playing = true;
    paused_ = false;
    e.Restarted(*voice_);
}

void AudioSource::Pause() {
    AudioEngine& e = Engine();
    {
        std::lock_guard lock(e.mutex);
        // Keeps a stopped source from being marked paused, which would let a later UnPause start
        // it.
        if (!voice_->playing) return;
        // Stop where the player is: what was mixed ahead of the speaker is played again later.
        voice_->position = e.HeardPosition(*voice_);
        voice_->playing = false;
        paused_ = true;
        e.Restarted(*voice_);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    Play();
}

void AudioSource::Stop() {
    AudioEngine& e = Engine();
    {
        std::lock_guard lock(e.mutex);
        voice_->playing = false;
        voice_->position = 0;
        paused_ = false;
        e.Restarted(*voice_);
    }
}

bool AudioSource::isPlaying() const {
    std::lock_guard lock(Engine().mutex);  // the mixer ends a voice on its own thread
    return voice_->playing;
}

int AudioSource::timeSamples() const {
    AudioEngine& e = Engine();
    std::lock_guard lock(e.mutex);
    const int64_t p = voice_->playing ? e.HeardPosition(*voice_) : voice_->position;
    return static_cast<int>(p);
}

void AudioSource::SetTimeSamples(int samples) {
    AudioEngine& e = Engine();
    {
        std::lock_guard lock(e.mutex);
        voice_->position = std::max<int64_t>(0, samples);
        e.Restarted(*voice_);
    }
}

float AudioSource::time() const {
    // No lock is held here because timeSamples takes the mutex itself, and a std::mutex must not
    // be locked twice by one thread.
    auto c = voice_->clip;
    return c && c->frequency > 0 ? static_cast<float>(timeSamples()) / c->frequency : 0.0f;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) return;
    // A separate voice lets shots overlap each other and the main clip. Its volume is fixed here,
    // since Update only touches voice_, and its fields are filled before Add makes it visible to
    // the engine.
    auto v = std::make_shared<Voice>();
    v->clip = std::move(clip);
    v->volume = volume * volumeScale;
    v->mixerGroup = outputMixerGroup;
    v->oneShot = true;
    v->playing = true;
    Engine().Add(v);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    std::lock_guard lock(Engine().mutex);
    voice_->volume = volume;
    voice_->loop = loop;
    voice_->mixerGroup = outputMixerGroup;
}

namespace {
// The mixer's exposed parameters and the group each sets.
const std::map<std::string, std::string>& Parameters() {
    static const std::map<std::string, std::string> params = {{"MusicVol", "Music"},
                                                              {"EffectsVol", "Effects"}};
    return params;
}
}  // namespace

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = Parameters().find(name);
    if (it == Parameters().end()) return false;
    // Decibels to linear gain: 0 gives 1, -20 gives 0.1.
    World::Current().audio().SetGroupGain(it->second, std::pow(10.0f, decibels / 20.0f));
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) {
    auto it = Parameters().find(name);
    if (it == Parameters().end()) return false;
    const float gain = World::Current().audio().GroupGain(it->second);
    // A gain of 0 has no finite logarithm, so silence reads as -80.
    decibels = gain > 0 ? 20.0f * std::log10(gain) : -80.0f;
    return true;
}

}  // namespace engine
