#include "engine/mp3/mp3_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/mp3/mp3_stream.h"
#include "engine/resources.h"

using engine::AudioClip;
using engine::DecodeMp3;

namespace {

// Made by fixtures/make_fixtures.py with lame from generated sine waves.
const std::string kStereo = std::string(ZARVELLO_TEST_FIXTURES) + "/sine_stereo.mp3";
const std::string kMono22k = std::string(ZARVELLO_TEST_FIXTURES) + "/sine_mono_22k.mp3";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

float Sample(const AudioClip& clip, int64_t frame, int channel) {
    return clip.data[static_cast<size_t>(frame * clip.channels + channel)];
}

// The frame of the loudest sample of `channel` in [from, to).
int64_t PeakFrame(const AudioClip& clip, int channel, int64_t from, int64_t to) {
    int64_t best = from;
    for (int64_t i = from; i < to; ++i)
        if (Sample(clip, i, channel) > Sample(clip, best, channel)) best = i;
    return best;
}

engine::AudioClipPtr Decoded(const std::string& path, const std::string& name) {
    std::string error;
    auto clip = DecodeMp3(Bytes(path), name, &error);
    if (!clip) ADD_FAILURE() << error;
    return clip;
}

TEST(Mp3Decoder, DecodesAStereoSongGaplessAtItsSourceLength) {
    auto clip = Decoded(kStereo, "sine_stereo");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->name, "sine_stereo");
    // The source is 0.5 s; the encoder's delay and padding must not be heard.
    EXPECT_NEAR(static_cast<double>(clip->samples), 22050, 44)
        << "more than 1 ms off the source's length";
    EXPECT_EQ(clip->data.size(), static_cast<size_t>(clip->samples) * 2);

    // 0.1 s of silence, then the sine's first peak 25 frames in: an MP3 decoded without its LAME
    // tag would put it about 1105 frames (25 ms) late.
    float leading = 0;
    for (int64_t i = 0; i < 4400; ++i) leading = std::max(leading, std::abs(Sample(*clip, i, 0)));
    EXPECT_LT(leading, 0.02f) << "sound before the song starts";
    const int64_t peak = PeakFrame(*clip, 0, 4410, 4460);
    EXPECT_NEAR(static_cast<double>(peak), 4435, 2);
    EXPECT_NEAR(Sample(*clip, peak, 0), 0.5f, 0.05f) << "left";
    EXPECT_NEAR(Sample(*clip, peak, 1), 0.25f, 0.05f) << "right, not the left again";
}

TEST(Mp3Decoder, ResamplesAMonoSongToTheGamesRate) {
    auto clip = Decoded(kMono22k, "sine_mono_22k");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length(), 0.5, 0.002);
    EXPECT_NEAR(static_cast<double>(PeakFrame(*clip, 0, 0, 50)), 25, 2)
        << "the sine starts at frame 0";
}

TEST(Mp3Decoder, ReportsBytesThatAreNoWholeSongAsAnError) {
    const std::string song = Bytes(kStereo);
    ASSERT_GT(song.size(), 1000u);
    std::mt19937 random(3);
    std::string noise(8000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "holds no MPEG audio"},
        {"text", "<html>404 Not Found</html>", "holds no MPEG audio"},
        {"noise", noise, "holds no MPEG audio"},
        {"only the header", song.substr(0, 200), "holds no MPEG audio"},
        {"cut at 60 %", song.substr(0, song.size() * 6 / 10), "is cut short"},
        {"last bytes missing", song.substr(0, song.size() - 100), "is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(DecodeMp3(c.bytes, "song", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("\"song\""), std::string::npos) << "names the song: " << error;
    }
}

// 1 KB of a resampled song whose Info tag claims 4 billion frames: refused on the claim, before
// the library converts that count (which walked every claimed frame for tens of seconds). The
// decoder may take its tag from a later frame, after junk, so that one counts too.
TEST(Mp3Decoder, RefusesAFrameCountTheBytesCannotHold) {
    const std::string song = Bytes(kMono22k).substr(0, 1024);
    const size_t tag = song.find("Info");
    ASSERT_NE(tag, std::string::npos);
    ASSERT_TRUE(song[tag + 7] & 1) << "the tag holds a frame count";
    std::string claiming = song;
    claiming.replace(tag + 8, 4, std::string("\xF0\x00\x00\x00", 4));  // big-endian frame count
    for (const std::string& bytes : {claiming, song.substr(0, 600) + claiming})
        for (auto* decode : {&engine::DecodeMp3, &engine::StreamMp3}) {
            std::string error;
            EXPECT_FALSE(decode(bytes, "song", &error));
            EXPECT_NE(error.find("claims 4026531840 frames, more than its " +
                                 std::to_string(bytes.size()) + " bytes can hold"),
                      std::string::npos)
                << error;
            EXPECT_NE(error.find("\"song\""), std::string::npos) << error;
        }
}

TEST(Mp3Decoder, IsTheResourcesDecoderForMp3Files) {
    engine::RegisterMp3Decoder();
    std::string error;
    auto clip = engine::Resources::DecodeFile(kStereo, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "sine_stereo");
    EXPECT_EQ(clip->channels, 2);
}

}  // namespace
