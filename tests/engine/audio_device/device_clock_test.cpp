// The song clock on a device that really runs: SDL's dummy driver, which calls back at roughly
// the device's pace without a sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio_device/device_audio.h"
#include "engine/world.h"

using engine::AudioSource;
using engine::DeviceAudio;
using std::chrono::milliseconds;

namespace {

class DeviceClock : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the player's speakers
        std::string error;
        auto opened = engine::OpenDeviceAudio({}, &error);
        ASSERT_TRUE(opened) << error;
        device = opened.get();
        world = std::make_unique<engine::World>(std::move(opened));
        song = world->CreateObject("Song").AddComponent<AudioSource>();
        song->SetClip(engine::MakeSilentClip("song", 30));
    }

    DeviceAudio* device = nullptr;
    std::unique_ptr<engine::World> world;
    AudioSource* song = nullptr;
};

TEST_F(DeviceClock, IsMonotonicSmoothAndNeverAheadOfTheMixedFrames) {
    EXPECT_EQ(device->driver(), "dummy");
    const int64_t before = device->framesRendered();
    song->Play();
    std::set<int> readings;
    int last = 0;
    const auto end = std::chrono::steady_clock::now() + milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        const int64_t mixed = device->framesRendered() - before;
        const int t = song->timeSamples();
        ASSERT_GE(t, last) << "the song clock went backwards";
        ASSERT_LE(t, mixed + device->bufferFrames()) << "ahead of the sound";
        last = t;
        readings.insert(t);
        std::this_thread::sleep_for(milliseconds(1));
    }
    const int64_t mixed = device->framesRendered() - before;
    const int64_t callbacks = mixed / device->bufferFrames();
    ASSERT_GT(callbacks, 5) << "the dummy device did not run";
    EXPECT_GE(last, mixed - device->latencyFrames() - 3 * device->bufferFrames())
        << "the clock lags the device";
    // A clock that steps by whole buffers shows at most one value per callback.
    EXPECT_GT(static_cast<int64_t>(readings.size()), 2 * (callbacks + 1))
        << "the clock moved in buffer steps instead of smoothly";
}

TEST_F(DeviceClock, StandsStillWhilePausedAndGoesOnFromThere) {
    song->Play();
    std::this_thread::sleep_for(milliseconds(150));
    song->Pause();
    const int pausedAt = song->timeSamples();
    EXPECT_GT(pausedAt, 0);
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(song->timeSamples(), pausedAt);
    EXPECT_FALSE(song->isPlaying());

    song->UnPause();
    EXPECT_GE(song->timeSamples(), pausedAt);
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_GT(song->timeSamples(), pausedAt + 2000) << "the song did not go on";
}

// The output goes away mid-song (headphones pulled out): the device is opened again and the song
// goes on from where the player last heard it, neither back to the start nor jumping ahead.
TEST_F(DeviceClock, AReopenedOutputGoesOnFromWhereTheSongWas) {
    song->Play();
    std::this_thread::sleep_for(milliseconds(150));
    const int before = song->timeSamples();
    std::string error;
    ASSERT_TRUE(device->ReopenOutput(&error)) << error;
    EXPECT_EQ(device->timesReopened(), 1);
    EXPECT_FALSE(device->OutputName().empty());
    const int after = song->timeSamples();
    EXPECT_GE(after, before) << "the clock went back";
    // Closing the old device takes a moment of its own, during which the song was still heard.
    EXPECT_LE(after, before + device->frequency() / 10) << "the clock jumped ahead";
    const int64_t rendered = device->framesRendered();
    std::this_thread::sleep_for(milliseconds(150));
    EXPECT_GT(device->framesRendered(), rendered) << "the new device does not run";
    EXPECT_GT(song->timeSamples(), after + 2000) << "the song did not go on";
}

}  // namespace
