// The decorations that pulse with the music, fed with real sound through the world's listener.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/image.h"
#include "game/play/lane.h"
#include "game/play/song_manager.h"
#include "game/ui/audio_spectrum.h"
#include "game/ui/audio_sync_color.h"
#include "game/ui/audio_sync_scale.h"
#include "game/ui/visualizer.h"

namespace {

constexpr int kRate = 44100;

// `seconds` of a click track: a 100 ms bass thump (40 Hz) at every beat of `bpm`, silence between.
engine::AudioClipPtr ClickTrack(double bpm, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "clicks";
    clip->channels = 1;
    clip->frequency = kRate;
    clip->samples = static_cast<int64_t>(seconds * kRate);
    const double beat = 60 / bpm;
    for (int64_t i = 0; i < clip->samples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double inBeat = std::fmod(t, beat);
        clip->data.push_back(
            inBeat < 0.1 ? 0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * 40 * t))
                         : 0.0f);
    }
    return clip;
}

// A syncer that counts its beats.
class BeatCounter : public AudioSyncer {
  public:
    int beats = 0;
    void OnBeat() override {
        AudioSyncer::OnBeat();
        ++beats;
    }
};

class AudioSyncTest : public ::testing::Test {
  protected:
    // The song's tempo, as the running controller gives it.
    void SetTempo(float bpm) {
        engine::GameObject& obj = headless.world().CreateObject("SongManager");
        obj.SetActive(false);
        song = obj.AddComponent<SongManager>();
        song->bpm = bpm;
        SongManager::Instance = song;
    }
    engine::AudioSource& Play(engine::AudioClipPtr clip) {
        auto* source = headless.world().CreateObject("Music").AddComponent<engine::AudioSource>();
        source->SetClip(std::move(clip));
        source->Play();
        return *source;
    }
    void TearDown() override { SongManager::Instance = nullptr; }

    engine::testing::HeadlessWorld headless;
    SongManager* song = nullptr;
};

TEST_F(AudioSyncTest, ABeatOnEveryClickOfAKnownTempo) {
    SetTempo(120);
    headless.world().CreateObject("Spectrum").AddComponent<AudioSpectrum>();
    auto* counter = headless.world().CreateObject("Decoration").AddComponent<BeatCounter>();
    counter->bias = 10;
    Play(ClickTrack(120, 6));
    headless.Step();
    EXPECT_NEAR(AudioSpectrum::timeStep, 0.146f, 0.001f);
    EXPECT_NEAR(AudioSpectrum::timeToBeat, 0.059f, 0.001f);
    headless.StepSeconds(5.02);
    // Ten clicks after the first in five seconds: each thump's rise is a beat; its fall, sooner
    // than timeStep after, is not, nor is the very first thump, before timeStep has passed.
    EXPECT_EQ(counter->beats, 10);
}

TEST_F(AudioSyncTest, ScaleJumpsOnTheBeatAndRestsBetween) {
    SetTempo(120);
    headless.world().CreateObject("Spectrum").AddComponent<AudioSpectrum>();
    engine::GameObject& deco = headless.world().CreateObject("Decoration");
    auto* scale = deco.AddComponent<AudioSyncScale>();
    scale->bias = 10;
    scale->restSmoothTime = 10;
    scale->beatScale = {1.5f, 1.5f, 1};
    scale->restScale = {1, 1, 1};
    Play(ClickTrack(120, 3));
    float largest = 0;
    for (int f = 0; f < 60; ++f) {
        headless.Step();
        largest = std::max(largest, deco.transform.localScale.x);
    }
    EXPECT_FLOAT_EQ(largest, 1.5f) << "the beat's scale is reached";
    headless.StepSeconds(0.4);  // 0.1 s into the silence after a thump
    EXPECT_LT(deco.transform.localScale.x, 1.2f) << "back towards rest between beats";
}

TEST_F(AudioSyncTest, AnEmptyColourListFlashesWhite) {
    SetTempo(120);
    headless.world().CreateObject("Spectrum").AddComponent<AudioSpectrum>();
    engine::GameObject& deco = headless.world().CreateObject("Decoration");
    auto* image = deco.AddComponent<engine::Image>();
    image->color = engine::Color::Black();
    auto* color = deco.AddComponent<AudioSyncColor>();
    color->bias = 10;
    color->restSmoothTime = 0;  // stays where the beat left it
    color->restColor = engine::Color::Black();
    Play(ClickTrack(120, 3));
    headless.StepSeconds(0.4);
    EXPECT_EQ(image->color, engine::Color::Black())
        << "the first thump comes before timeStep has passed";
    headless.StepSeconds(0.3);
    EXPECT_EQ(image->color, engine::Color::White());
}

TEST_F(AudioSyncTest, SilenceHoldsTheVisualizerAtItsMinimum) {
    struct Case {
        float minSize;
        float amplitude;
        float expected;
    };
    // Silence at the minimum (0: invisible); a loud clip clamped to the maximum.
    for (Case c : {Case{0, 0, 0}, {0.2f, 0, 0.2f}, {0, 0.5f, 0.5f}}) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->channels = 1;
        clip->samples = kRate * 2;
        clip->data.assign(clip->samples, c.amplitude);
        engine::AudioSource& source = Play(clip);
        engine::GameObject& bar = headless.world().CreateObject("Bar");
        bar.SetActive(false);
        auto* visualizer = bar.AddComponent<Visualizer>();
        visualizer->audioSource = &source;
        visualizer->minSize = c.minSize;
        bar.SetActive(true);
        EXPECT_NEAR(visualizer->updateStep, 105.0f / 4096, 1e-6f);
        headless.StepSeconds(0.5);
        EXPECT_NEAR(bar.transform.localScale.x, c.expected, 1e-4f)
            << c.minSize << " " << c.amplitude;
        EXPECT_NEAR(bar.transform.localScale.y, c.expected, 1e-4f);
        source.Stop();
    }
}

}  // namespace
