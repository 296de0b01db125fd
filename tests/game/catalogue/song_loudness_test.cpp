// Song loudness, checked against libebur128 (the reference implementation of the standard) on our
// shipped songs and the songs rendered for the audio charts.
#include "game/catalogue/song_loudness.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/mp3/mp3_decoder.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/song_import.h"

namespace {

engine::AudioClipPtr Decode(const std::string& path) {
    std::string error;
    auto clip = engine::DecodeMp3(engine::ReadFile(path).value_or(""), path, &error);
    EXPECT_TRUE(clip) << path << ": " << error;
    return clip;
}

SongLoudness Reference(const engine::AudioClip& clip) {
    ebur128_state* st = ebur128_init(static_cast<unsigned>(clip.channels),
                                     static_cast<unsigned long>(clip.frequency),
                                     EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    ebur128_add_frames_float(st, clip.data.data(), static_cast<size_t>(clip.samples));
    SongLoudness out;
    ebur128_loudness_global(st, &out.integratedLufs);
    double peak = 0;
    for (unsigned c = 0; c < static_cast<unsigned>(clip.channels); ++c) {
        double p = 0;
        ebur128_true_peak(st, c, &p);
        peak = std::max(peak, p);
    }
    out.truePeakDbtp = 20 * std::log10(peak);
    ebur128_destroy(&st);
    return out;
}

std::vector<std::string> Songs() {
    std::vector<std::string> paths;
    for (const auto& folder : {std::string(ZARVELLO_SOURCE_DIR "/assets/Resources/Audio"),
                               std::string(ZARVELLO_SOURCE_DIR "/content/server/songs/audio"),
                               std::string(AUDIO_SONGS_DIR)})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".mp3" && e.path().stem() != "silence")
                paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every song we ship plays at the target loudness as its file stands.
TEST(SongLoudness, OurSongsStandAtTheTarget) {
    for (const std::string& path : Songs()) {
        if (path.find(AUDIO_SONGS_DIR) != std::string::npos) continue;
        SCOPED_TRACE(path);
        const auto clip = Decode(path);
        if (!clip) continue;
        const SongLoudness ours = MeasureLoudness(clip->data, clip->channels, clip->frequency);
        EXPECT_NEAR(ours.integratedLufs, kTargetLufs, 1.0);
        EXPECT_LE(ours.truePeakDbtp, kCeilingDbtp);
    }
}

// Our measure agrees with the reference's, on a quiet render, a percussive one and a loud song.
TEST(SongLoudness, MatchesTheReference) {
    for (const std::string& path :
         {std::string(AUDIO_SONGS_DIR) + "/steady.mp3",
          std::string(AUDIO_SONGS_DIR) + "/percussive.mp3",
          std::string(ZARVELLO_SOURCE_DIR "/assets/Resources/Audio/farah.mp3")}) {
        SCOPED_TRACE(path);
        const auto clip = Decode(path);
        ASSERT_TRUE(clip);
        const SongLoudness ours = MeasureLoudness(clip->data, clip->channels, clip->frequency);
        const SongLoudness reference = Reference(*clip);
        EXPECT_NEAR(ours.integratedLufs, reference.integratedLufs, 0.05);
        EXPECT_NEAR(ours.truePeakDbtp, reference.truePeakDbtp, 0.3);
    }
}

// A song a player adds plays, with the gain its import chose, at the target loudness: our test
// songs are quiet with high peaks (9 to 13 dB to gain, peaks 10 dB above the rest), so the limiter
// holds their peaks under the ceiling.
TEST(SongLoudness, APlayersSongPlaysAtTheTarget) {
    for (const char* name : {"steady", "percussive", "ballad"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(AUDIO_SONGS_DIR) + "/" + name + ".mp3";
        const SongImport import =
            SongImport::Run(engine::ReadFile(path).value_or(""), path, "own-1");
        ASSERT_TRUE(import.Result()) << import.Detail();
        const auto clip = Decode(path);
        std::vector<float> played = clip->data;
        for (double gain : import.Result()->gainsDb)
            ApplyPlayGain(played, clip->channels, clip->frequency, gain);
        const SongLoudness heard = MeasureLoudness(played, clip->channels, clip->frequency);
        EXPECT_LE(heard.truePeakDbtp, kCeilingDbtp + 0.05);
        EXPECT_NEAR(heard.integratedLufs, kTargetLufs, 1.0);
    }
}

TEST(SongLoudness, GainMeetsTheTargetUnderTheCeiling) {
    struct Case {
        SongLoudness loudness;
        double gainDb;
    };
    const Case cases[] = {
        {{-20, -6}, 4},     // quiet: brought up to the target
        {{-12, -0.5}, -4},  // loud: brought down
        {{-45, -20}, 20},   // far too quiet: 20 dB at most
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PlayGainDb(c.loudness), c.gainDb);
}

TEST(SongLoudness, SilenceAndShortSoundsMeasureAsSilence) {
    const std::vector<float> silence(44100 * 2 * 3, 0.0f), blip(1000, 0.5f);
    EXPECT_EQ(MeasureLoudness(silence, 2, 44100).integratedLufs, -70);
    EXPECT_EQ(MeasureLoudness(blip, 2, 44100).integratedLufs, -70);
}

}  // namespace
