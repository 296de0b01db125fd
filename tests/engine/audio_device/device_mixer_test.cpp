// The device mixer driven buffer by buffer, as the audio callback drives it, so every sample the
// player would hear can be checked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio_device/device_audio.h"
#include "engine/world.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioSource;
using engine::DeviceAudio;

namespace {

constexpr int kBuffer = 1024;
// Four buffers queued in the device: a test preempted for a moment still reads a clock that has
// not moved since the buffer it just mixed.
constexpr int kLatency = 4 * kBuffer;
constexpr float kStep = 1e-5f;  // a ramp's value per frame

// Frame i of a ramp reads (i + 1) × kStep on the left and the negative on the right, so the
// output tells which frame was mixed.
AudioClipPtr Ramp(int frames, int frequency = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->frequency = frequency;
    clip->channels = 2;
    clip->samples = frames;
    for (int i = 0; i < frames; ++i) {
        clip->data.push_back((i + 1) * kStep);
        clip->data.push_back(-(i + 1) * kStep);
    }
    return clip;
}

AudioClipPtr Constant(int frames, std::vector<float> frame) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "constant";
    clip->channels = static_cast<int>(frame.size());
    clip->samples = frames;
    for (int i = 0; i < frames; ++i)
        clip->data.insert(clip->data.end(), frame.begin(), frame.end());
    return clip;
}

// The ramp frame an output sample came from; -1 for silence.
int RampFrame(float sample) { return static_cast<int>(std::lround(sample / kStep)) - 1; }

class DeviceMixer : public ::testing::Test {
  protected:
    DeviceMixer()
        : device(new DeviceAudio(44100, kBuffer, kLatency)),
          world(std::unique_ptr<DeviceAudio>(device)) {}

    AudioSource& Source(AudioClipPtr clip, const char* group = "") {
        auto* s = world.CreateObject("Source").AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->outputMixerGroup = group;
        return *s;
    }
    // One callback's worth of sound.
    std::vector<float> Render() {
        std::vector<float> out(kBuffer * DeviceAudio::kChannels);
        device->Render(out.data(), kBuffer);
        return out;
    }

    DeviceAudio* device;  // owned by the world
    engine::World world;
};

TEST_F(DeviceMixer, MixesSourcesWithTheirVolumeAndTheirGroupsDecibels) {
    AudioSource& music = Source(Constant(4 * kBuffer, {0.2f, 0.4f}), "Music");
    AudioSource& effect = Source(Constant(4 * kBuffer, {0.5f}), "Effects");  // mono: both sides
    effect.volume = 0.5f;
    music.Play();
    effect.Play();
    ASSERT_TRUE(AudioMixer::SetFloat("MusicVol", 20 * std::log10(0.5f)));
    ASSERT_TRUE(AudioMixer::SetFloat("EffectsVol", 0));

    auto out = Render();
    EXPECT_NEAR(out[0], 0.2f * 0.5f + 0.25f, 1e-6);
    EXPECT_NEAR(out[1], 0.4f * 0.5f + 0.25f, 1e-6);
    EXPECT_NEAR(out[2 * kBuffer - 1], out[1], 1e-6) << "the whole buffer is mixed";

    ASSERT_TRUE(AudioMixer::SetFloat("MusicVol", -80));
    out = Render();
    EXPECT_NEAR(out[0], 0.25f, 1e-4) << "the music group is all but silent at -80 dB";

    AudioSource& loud = Source(Constant(4 * kBuffer, {0.9f}));
    loud.Play();
    out = Render();
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "an overloaded mix is clipped, never wrapped";
}

TEST_F(DeviceMixer, PlaysFromASetPositionAndResumesAPauseWhereItWasHeard) {
    AudioSource& song = Source(Ramp(20 * kBuffer));
    song.SetTimeSamples(1000);
    song.Play();
    EXPECT_EQ(song.timeSamples(), 1000) << "nothing heard yet";
    auto out = Render();
    EXPECT_EQ(RampFrame(out[0]), 1000);
    EXPECT_EQ(RampFrame(-out[1]), 1000) << "right channel";
    EXPECT_EQ(song.timeSamples(), 1000) << "the buffer just mixed waits behind those still queued";

    Render();
    Render();
    song.Pause();
    const int pausedAt = song.timeSamples();
    EXPECT_GE(pausedAt, 1000);
    EXPECT_LE(pausedAt, 1000 + 3 * kBuffer - kLatency + kBuffer) << "never ahead of what was heard";
    out = Render();
    EXPECT_EQ(out[0], 0.0f) << "a paused source is silent";
    EXPECT_EQ(song.timeSamples(), pausedAt);

    song.UnPause();
    out = Render();
    EXPECT_EQ(RampFrame(out[0]), pausedAt) << "what was mixed but not heard plays again";
}

TEST_F(DeviceMixer, ASourceStopsWhenItsLastFrameHasBeenHeard) {
    AudioSource& jingle = Source(Ramp(1500));
    jingle.Play();
    Render();
    auto out = Render();
    EXPECT_EQ(RampFrame(out[2 * 475]), 1499);
    EXPECT_EQ(out[2 * 476], 0.0f) << "silence after the end";
    // The end is still in the device's queue: the source plays on until it has been heard.
    int buffersAfterTheEnd = 0;
    while (jingle.isPlaying() && buffersAfterTheEnd < 20) {
        Render();
        ++buffersAfterTheEnd;
    }
    EXPECT_EQ(buffersAfterTheEnd, kLatency / kBuffer + 1);
    EXPECT_EQ(jingle.timeSamples(), 1500);
}

TEST_F(DeviceMixer, ALoopingSourceWrapsSeamlessly) {
    AudioSource& loop = Source(Ramp(1500));
    loop.loop = true;
    loop.Play();
    Render();
    auto out = Render();
    EXPECT_EQ(RampFrame(out[2 * 475]), 1499);
    EXPECT_EQ(RampFrame(out[2 * 476]), 0);
    for (int i = 0; i < 6; ++i) Render();
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_LT(loop.timeSamples(), 1500);
}

TEST_F(DeviceMixer, AClipAtAnotherRateIsResampled) {
    AudioSource& low = Source(Ramp(kBuffer, 22050));
    low.Play();
    auto out = Render();
    EXPECT_FLOAT_EQ(out[0], 1 * kStep);
    EXPECT_FLOAT_EQ(out[2], 1.5f * kStep) << "halfway between two frames of the clip";
    EXPECT_FLOAT_EQ(out[4], 2 * kStep);
}

TEST_F(DeviceMixer, AOneShotIsFreedOnTheMainThreadAfterItEnds) {
    AudioSource& source = Source(nullptr);
    auto clip = Ramp(100);
    source.PlayOneShot(clip, 0.5f);
    auto out = Render();
    EXPECT_FLOAT_EQ(out[0], 0.5f * kStep);
    for (int i = 0; i <= kLatency / kBuffer; ++i) Render();  // until its end has been heard
    EXPECT_EQ(clip.use_count(), 2) << "kept by the mixer until the main thread lets it go";
    world.Step(1.0 / 60);
    EXPECT_EQ(clip.use_count(), 1);
}

}  // namespace
