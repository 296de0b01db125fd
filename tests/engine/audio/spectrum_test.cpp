/*
 * Checks the path from samples to spectrum bars at three levels: the transform on bare vectors,
 * the listener's mix of playing sources, and raw reads from a clip. Synthetic sines and constant
 * clips make the right answers computable by hand, and a slow direct sum serves as the reference
 * for noise. The listener tests advance a headless world, since a source is heard only up to the
 * position that stepping has brought it to.
 */
#include "engine/audio/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/testing/headless_world.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioListener;
using engine::AudioSource;
using engine::FFTWindow;
using engine::testing::HeadlessWorld;

namespace {

constexpr int kRate = 44100;
constexpr int kBins = 128;  // 256-sample transform: 172.3 Hz a bin

// Centre frequency of a bin: bin 10 is 10 * 44100 / 256, about 1722.7 Hz, which fits exactly ten
// cycles into the transform.
double BinHz(int bin) { return bin * static_cast<double>(kRate) / (2 * kBins); }

AudioClipPtr Sine(double hz, float amplitude, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->channels = 1;
    // The cast drops a fraction of a sample; 0.1 s gives 4410, well over the 256 that a transform
    // takes.
    clip->samples = static_cast<int64_t>(seconds * kRate);
    for (int64_t i = 0; i < clip->samples; ++i)
        clip->data.push_back(amplitude *
                             static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kRate)));
    return clip;
}

// One frame repeated: {0.25, 0} is a stereo clip heard on the left only.
AudioClipPtr Constant(std::vector<float> frame) {
    auto clip = std::make_shared<AudioClip>();
    // The frame's length sets the channel count, so {0.5} is mono and {0.25, 0} stereo; either
    // lasts one second.
    clip->channels = static_cast<int>(frame.size());
    clip->samples = kRate;
    for (int64_t i = 0; i < clip->samples; ++i)
        clip->data.insert(clip->data.end(), frame.begin(), frame.end());
    return clip;
}

TEST(Spectrum, ASineReadsItsAmplitudeInItsBinWhateverTheWindow) {
    // A tone on a bin's centre does not leak even without a window, so one set of limits suits all
    // six shapes.
    const auto clip = Sine(BinHz(10), 0.8f, 0.1);
    const std::vector<float> signal(clip->data.begin(), clip->data.end());
    for (FFTWindow w : {FFTWindow::Rectangular, FFTWindow::Triangle, FFTWindow::Hamming,
                        FFTWindow::Hanning, FFTWindow::Blackman, FFTWindow::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(w));
        std::vector<float> bins(kBins);
        engine::ComputeSpectrum(signal, w, bins);
        EXPECT_NEAR(bins[10], 0.8f, 0.05f);
        EXPECT_LT(bins[10 + 8], 0.02f) << "leaks far from the tone";
        EXPECT_LT(bins[0], 0.02f);
    }
}

TEST(Spectrum, HammingKeepsAnOffCentreToneCloserToItsBinThanNoWindow) {
    const auto clip = Sine(BinHz(20) + 86, 1.0f, 0.1);  // halfway between two bins: the worst case
    const std::vector<float> signal(clip->data.begin(), clip->data.end());
    std::vector<float> hamming(kBins), rectangular(kBins);
    engine::ComputeSpectrum(signal, FFTWindow::Hamming, hamming);
    engine::ComputeSpectrum(signal, FFTWindow::Rectangular, rectangular);
    // Bin 40 lies about twenty bins from the tone. Without a window the leakage fades only slowly
    // with distance, which leaves the gap measured here.
    EXPECT_LT(hamming[40], 0.01f);
    EXPECT_GT(rectangular[40], 3 * hamming[40]);
}

// Every bin against the transform written out sum by sum, for noise of each size and a signal
// shorter than the transform (silence before it).
TEST(Spectrum, EveryBinMatchesTheDirectTransform) {
    // A fixed seed with wrapping 32-bit arithmetic gives the same noise on each run, so a failing
    // bin can be reproduced.
    uint32_t seed = 12345;
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; they are scaled to 0..1 and then to -1..1, the
        // upper end excluded.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    };
    struct Case {
        size_t bins, signal;
    } cases[] = {{64, 128}, {128, 256}, {128, 300}, {128, 100}, {1024, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bins);
        std::vector<float> signal(c.signal);
        for (float& s : signal) s = noise();
        std::vector<float> bins(c.bins);
        engine::ComputeSpectrum(signal, FFTWindow::Hamming, bins);

        // A real signal's spectrum mirrors itself in the upper half, so n samples yield n / 2
        // useful bins.
        const size_t n = 2 * c.bins;
        std::vector<double> x(n, 0.0);
        double weightSum = 0;
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * i / (n - 1));
            // Summed over the whole window, even where the signal is missing, so a short signal
            // reads lower instead of being scaled up.
            weightSum += w;
            // Lines up the ends, so the newest samples count. With n = 256, a signal of 300 skips
            // its first 44, and one of 100 leaves 156 zeros in front. Signed types keep the
            // difference from wrapping below zero.
            const ptrdiff_t at = static_cast<ptrdiff_t>(signal.size()) - static_cast<ptrdiff_t>(n) +
                                 static_cast<ptrdiff_t>(i);
            if (at >= 0) x[i] = w * signal[static_cast<size_t>(at)];
        }
        for (size_t k = 0; k < c.bins; ++k) {
            double re = 0, im = 0;
            for (size_t i = 0; i < n; ++i) {
                re += x[i] * std::cos(2 * std::numbers::pi * k * i / n);
                im -= x[i] * std::sin(2 * std::numbers::pi * k * i / n);
            }
            // Dividing by the window's sum undoes its attenuation, and doubling restores the half
            // that went to the mirrored bin. Bin 0 has no mirror, so it is not doubled.
            const double expected = std::hypot(re, im) * (k == 0 ? 1 : 2) / weightSum;
            ASSERT_NEAR(bins[k], expected, 1e-5) << "bin " << k;
        }
    }
}

TEST(Spectrum, SizesArePowersOfTwoFrom64To8192) {
    for (size_t n : {64u, 128u, 1024u, 8192u}) EXPECT_TRUE(engine::IsSpectrumSize(n)) << n;
    // 100 is within the limits but no power of two; 32 and 16384 are powers of two just outside
    // them.
    for (size_t n : {0u, 32u, 100u, 16384u}) EXPECT_FALSE(engine::IsSpectrumSize(n)) << n;
}

class Listener : public ::testing::Test {
  protected:
    // The source starts at its default volume; a test that changes it through the returned
    // reference must step the world before the mix follows.
    AudioSource& Play(AudioClipPtr clip, const char* group = "") {
        auto* s = hw.world().CreateObject("Source").AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->outputMixerGroup = group;
        s->Play();
        return *s;
    }
    HeadlessWorld hw;
};

TEST_F(Listener, HearsTheMixOfPlayingSourcesUpToTheirPosition) {
    AudioSource& a = Play(Constant({0.25f, 0.0f}));
    AudioSource& b = Play(Constant({0.5f}));  // mono: both sides
    b.volume = 0.5f;
    hw.Step();  // the volume reaches the mixer, and 1/60 s is heard

    std::vector<float> out(512);
    AudioListener::GetOutputData(out, 0);
    // The last sample is the newest: 0.25 from the stereo clip's left plus 0.5 * 0.5 from the mono
    // one.
    EXPECT_FLOAT_EQ(out.back(), 0.25f + 0.25f);
    AudioListener::GetOutputData(out, 1);
    EXPECT_FLOAT_EQ(out.back(), 0.25f) << "the right side hears only the mono clip";

    // No step follows, so the pause has to show in the very next read.
    a.Pause();
    AudioListener::GetOutputData(out, 0);
    EXPECT_FLOAT_EQ(out.back(), 0.25f) << "a paused source is not heard";

    // The buffer's first 3361 frames reach back before playback started.
    std::vector<float> early(4096);  // more than the 735 frames heard so far
    AudioListener::GetOutputData(early, 1);
    EXPECT_EQ(early.front(), 0.0f) << "before the song began";
    EXPECT_FLOAT_EQ(early.back(), 0.25f);
}

TEST_F(Listener, SpectrumFollowsTheMusicAndItsVolume) {
    std::vector<float> bins(kBins);
    AudioListener::GetSpectrumData(bins, 0, FFTWindow::Hamming);
    EXPECT_EQ(bins[10], 0.0f) << "silence before anything plays";

    Play(Sine(BinHz(10), 0.6f, 2), "Music");
    // Three steps give about 2205 frames, enough to fill the 256-sample transform with the tone
    // alone.
    hw.Step(3);
    AudioListener::GetSpectrumData(bins, 0, FFTWindow::Hamming);
    EXPECT_NEAR(bins[10], 0.6f, 0.05f);

    // About -6 dB, which halves 0.6 to 0.3. The world is not stepped, so the same stretch of music
    // is read again at the new volume.
    engine::AudioMixer::SetFloat("MusicVol", 20 * std::log10(0.5f));
    AudioListener::GetSpectrumData(bins, 0, FFTWindow::Hamming);
    EXPECT_NEAR(bins[10], 0.3f, 0.03f) << "the mixer's music volume is heard";
}

TEST_F(Listener, ASpectrumOfAWrongSizeIsLoggedAndLeftEmpty) {
    Play(Sine(BinHz(10), 0.6f, 2));
    hw.Step(3);
    // Filled with 7 so that a zero afterwards proves the bins were cleared, not just left
    // untouched.
    std::vector<float> bins(100, 7.0f);
    AudioListener::GetSpectrumData(bins, 0, FFTWindow::Hamming);
    EXPECT_EQ(bins[10], 0.0f);
    EXPECT_TRUE(hw.log().ContainsError("GetSpectrumData: 100 bins"));
}

TEST(ClipData, ReadsFromAnOffsetAndSilenceBeyondTheClip) {
    auto clip = std::make_shared<AudioClip>();
    clip->channels = 2;
    clip->samples = 4;
    // Left and right alternate, and offsets count frames: offset 3 starts at the seventh value, 4.
    clip->data = {1, -1, 2, -2, 3, -3, 4, -4};
    struct Case {
        int64_t offset;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {0, {1, -1, 2, -2}},
        {3, {4, -4, 0, 0}},
        {4, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Room for two frames, prefilled with 9 so that unwritten values show. At offset -1 the
        // second frame would be the clip's first, yet the whole read is expected silent.
        std::vector<float> out(4, 9.0f);
        clip->GetData(out, c.offset);
        EXPECT_EQ(out, c.expected) << "offset " << c.offset;
    }
}

}  // namespace
