#include "engine/mp3/mp3_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio_device/device_audio.h"
#include "engine/mp3/mp3_decoder.h"
#include "engine/mp3/piece_decoder.h"
#include "engine/testing/headless_world.h"

using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

// A shipped song, long enough to span many of the stream's pieces.
const std::string kSong = std::string(ZARVELLO_SOURCE_DIR) + "/assets/Resources/Audio/henna.mp3";
const std::string kMono22k = std::string(ZARVELLO_TEST_FIXTURES) + "/sine_mono_22k.mp3";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<float> Frames(const AudioClip& clip, int64_t first, int64_t count) {
    std::vector<float> out(static_cast<size_t>(count * clip.channels));
    clip.ReadFrames(first, count, out.data());
    return out;
}

// The spectrum the visualizer reads with `clip` heard up to `seconds`.
std::vector<float> SpectrumAt(const AudioClipPtr& clip, double seconds) {
    engine::testing::HeadlessWorld hw;
    auto* source = hw.world().CreateObject("Source").AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetTimeSamples(static_cast<int>(seconds * clip->frequency));
    source->Play();
    std::vector<float> bins(1024);
    engine::AudioListener::GetSpectrumData(bins, 0, engine::FFTWindow::BlackmanHarris);
    return bins;
}

class Mp3StreamTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        whole_ = engine::DecodeMp3(Bytes(kSong), "henna", &error);
        ASSERT_TRUE(whole_) << error;
    }
    static void TearDownTestSuite() { whole_.reset(); }
    static AudioClipPtr whole_;
};
AudioClipPtr Mp3StreamTest::whole_;

TEST_F(Mp3StreamTest, GivesTheSamplesOfAWholeDecode) {
    std::string error;
    const AudioClipPtr streamed = engine::StreamMp3(Bytes(kSong), "henna", &error);
    ASSERT_TRUE(streamed) << error;
    EXPECT_TRUE(streamed->stream) << "decoded whole instead of streamed";
    EXPECT_TRUE(streamed->data.empty());
    EXPECT_EQ(streamed->name, "henna");
    EXPECT_EQ(streamed->frequency, whole_->frequency);
    EXPECT_EQ(streamed->channels, whole_->channels);
    EXPECT_EQ(streamed->samples, whole_->samples);
    EXPECT_EQ(Frames(*streamed, 0, 4096), Frames(*whole_, 0, 4096)) << "the first samples";
    EXPECT_EQ(Frames(*streamed, whole_->samples - 4096, 4096),
              Frames(*whole_, whole_->samples - 4096, 4096))
        << "the last samples";
    EXPECT_EQ(SpectrumAt(streamed, 42.5), SpectrumAt(whole_, 42.5));

    // Read back to front in odd sizes, as seeks and a looping song would: every sample the same.
    const int64_t chunk = 30011;
    for (int64_t end = whole_->samples; end > 0; end -= chunk) {
        const int64_t first = std::max<int64_t>(0, end - chunk);
        ASSERT_EQ(Frames(*streamed, first, end - first), Frames(*whole_, first, end - first))
            << "frames " << first << " to " << end;
    }
}

// A piece is decoded from a seek or straight on from the one before, whichever thread gets to it;
// both must give the very samples, also in the song's quiet end, where a frame holds little and
// its data reaches furthest back into the frames before.
TEST_F(Mp3StreamTest, EverySeekLandsOnTheSamplesOfAWholeDecode) {
    engine::PieceDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(std::make_shared<const std::string>(Bytes(kSong)), "henna", error))
        << error;
    constexpr int64_t kPiece = 16384;
    for (int64_t first = kPiece; first < whole_->samples; first += kPiece) {
        decoder.Decode(0, 1152);  // away from it, so that the next decode seeks
        const int64_t count = std::min(kPiece, whole_->samples - first);
        ASSERT_EQ(decoder.Decode(first, count), Frames(*whole_, first, count))
            << "from frame " << first;
    }
}

// A headless run reads the song far faster than it plays: the decoders ahead race the reader,
// which catches up with pieces still being decoded. Two readers (the mixer and the visualizer)
// read the same stretch at once, and one jumps back to the start midway, as a restart does.
TEST_F(Mp3StreamTest, ReadersRacingTheDecodersAheadGetTheSamplesOfAWholeDecode) {
    std::string error;
    const AudioClipPtr streamed = engine::StreamMp3(Bytes(kSong), "henna", &error);
    ASSERT_TRUE(streamed) << error;
    auto readAlong = [&](int64_t window, int64_t step, int64_t jumpBackAt, std::string& fault) {
        for (int64_t at = 0, jumped = 0; at + window <= whole_->samples; at += step) {
            if (!jumped && at >= jumpBackAt) at = 0, jumped = 1;
            if (Frames(*streamed, at, window) != Frames(*whole_, at, window))
                return void(fault = "frames from " + std::to_string(at));
        }
    };
    std::string mixerFault, visualizerFault;
    std::thread mixer([&] { readAlong(1024, 1024, whole_->samples / 2, mixerFault); });
    readAlong(256, 735, whole_->samples / 3, visualizerFault);
    mixer.join();
    EXPECT_EQ(mixerFault, "");
    EXPECT_EQ(visualizerFault, "");
}

TEST_F(Mp3StreamTest, PlaysFromTheStreamInTheMixer) {
    std::string error;
    const AudioClipPtr streamed = engine::StreamMp3(Bytes(kSong), "henna", &error);
    ASSERT_TRUE(streamed) << error;
    // What the listener hears after a second of play, read through the mixer.
    auto heard = [](const AudioClipPtr& clip) {
        engine::testing::HeadlessWorld hw;
        auto* source = hw.world().CreateObject("Source").AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->Play();
        hw.Step(60);
        std::vector<float> out(2048);
        engine::AudioListener::GetOutputData(out, 1);
        return out;
    };
    EXPECT_EQ(heard(streamed), heard(whole_));
}

// The device mixer reads a streamed song a window at a time; what it plays, across the song's
// end into its start again when it loops, is what it plays of the whole decode.
TEST_F(Mp3StreamTest, TheDeviceMixerPlaysItAsTheWholeDecodeAcrossALoop) {
    std::string error;
    const AudioClipPtr streamed = engine::StreamMp3(Bytes(kSong), "henna", &error);
    ASSERT_TRUE(streamed) << error;
    auto played = [](const AudioClipPtr& clip) {
        constexpr int kBuffer = 1024;
        auto* device = new engine::DeviceAudio(44100, kBuffer, kBuffer);
        engine::World world{std::unique_ptr<engine::DeviceAudio>(device)};
        auto* source = world.CreateObject("Source").AddComponent<engine::AudioSource>();
        source->SetClip(clip);
        source->loop = true;
        source->SetTimeSamples(static_cast<int>(clip->samples - 30000));
        source->Play();
        std::vector<float> out(60 * kBuffer * engine::DeviceAudio::kChannels);
        for (int b = 0; b < 60; ++b) device->Render(out.data() + b * kBuffer * 2, kBuffer);
        return out;
    };
    const std::vector<float> a = played(streamed), b = played(whole_);
    ASSERT_EQ(a.size(), b.size());
    size_t firstDifference = 0;
    while (firstDifference < a.size() && a[firstDifference] == b[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, a.size())
        << "the streamed song plays otherwise from sample " << firstDifference;
}

TEST(Mp3Stream, RefusesWhatDecodingWholeRefuses) {
    const std::string song = Bytes(kSong);
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "holds no MPEG audio"},
        {"text", "<html>404 Not Found</html>", "holds no MPEG audio"},
        {"cut at 60 %", song.substr(0, song.size() * 6 / 10), "is cut short"},
        {"last bytes missing", song.substr(0, song.size() - 700), "is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::StreamMp3(c.bytes, "song", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("\"song\""), std::string::npos) << error;
    }
}

// Resampling cannot start midway, so a song at another rate is decoded whole, as before.
TEST(Mp3Stream, DecodesASongAtAnotherRateWhole) {
    std::string error;
    const AudioClipPtr clip = engine::StreamMp3(Bytes(kMono22k), "mono", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FALSE(clip->stream);
    const AudioClipPtr whole = engine::DecodeMp3(Bytes(kMono22k), "mono", &error);
    ASSERT_TRUE(whole);
    EXPECT_EQ(clip->data, whole->data);
}

}  // namespace
