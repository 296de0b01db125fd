// The game scene judges with the input delay of the audio output the player hears: the one
// calibrated for it when the scene opens, and another as soon as the output changes mid-song.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/atomic_file.h"
#include "engine/storage/paths.h"
#include "engine/testing/headless_world.h"
#include "engine/world.h"
#include "game/play/song_manager.h"
#include "game/profile/output_latency_store.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scenes.h"
#include "tests/game/play/song_files.h"

namespace {

class OutputLatencyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string data = hw.tempDir() + "/assets";
        engine::Paths::SetDataPath(data);
        WriteOneSongCatalogue(data, "short", 4, 2);
        Level level;
        level.slug = "short";
        for (double t : {1.0, 1.5, 2.0}) {
            level.noteNumbers.push_back(65);
            level.timeStamps.push_back(t);
            level.lengths.push_back(0);
        }
        WriteSong(data, level, 4.0);
        hw.world().CreateObject("Player").AddComponent<Player>();
        hw.world().CreateObject("ProgressManager").AddComponent<ProgressManager>();
        scenes::RegisterScenes(hw.world().scenes);
    }
    void Open(const std::string& output) {
        hw.world().audio().SetOutputName(output);
        hw.LoadScene("GameScene");
        hw.Step();
    }
    engine::testing::HeadlessWorld hw;
};

TEST_F(OutputLatencyTest, TheSongIsJudgedWithTheDelayOfTheOutputHeard) {
    OutputLatencyStore store;
    store.Set("Headphones", 40);
    store.Set("Speaker", 100);
    ASSERT_TRUE(store.Save());

    Open("Headphones");
    ASSERT_NE(SongManager::Instance, nullptr);
    EXPECT_EQ(SongManager::Instance->inputDelayInMilliseconds, 40);
    SongManager::Instance->OnStartGameButton();
    hw.StepSeconds(0.5);

    // The output is lost and the one reopened is another: the song goes on judged with its delay.
    hw.world().audio().SetOutputName("Speaker");
    hw.world().AudioOutputLost();
    hw.Step();
    EXPECT_EQ(SongManager::Instance->inputDelayInMilliseconds, 100);

    // An output never calibrated takes the delay of the last one used, and keeps it.
    hw.world().audio().SetOutputName("Bluetooth");
    hw.Step();
    EXPECT_EQ(SongManager::Instance->inputDelayInMilliseconds, 100);
    const OutputLatencyStore read = OutputLatencyStore::Load();
    EXPECT_EQ(read.outputs().front().name, "Bluetooth");
    EXPECT_EQ(read.DelayFor("Bluetooth"), 100);
    EXPECT_EQ(read.DelayFor("Headphones"), 40);
}

// Nothing calibrated yet: judged as the song controller starts, and no file is written.
TEST_F(OutputLatencyTest, WithNothingStoredTheDelayIsZeroAndNoFileIsWritten) {
    Open("Headphones");
    EXPECT_EQ(SongManager::Instance->inputDelayInMilliseconds, 0);
    EXPECT_FALSE(std::filesystem::exists(OutputLatencyStore::Path()));
}

// The system's name for an output need not be UTF-8: the store keeps it with the bad bytes
// replaced, and the same output finds its delay again after a restart.
TEST_F(OutputLatencyTest, AnOutputNamedInBytesThatAreNotUtf8IsKeptAndFoundAgain) {
    struct Case {
        std::string output;
        bool replacementKept;  // false where the cap cuts the replaced bytes off
    } cases[] = {
        {"USB \xff\xfe Headset", true},
        {"Kopfh\xc3", true},  // cut inside a character
        {std::string(OutputLatencyStore::kMostNameBytes - 1, 'x') + "\xe2\x82", false},
        {std::string(OutputLatencyStore::kMostNameBytes, '\x80'), true},
    };
    for (const auto& [output, replacementKept] : cases) {
        std::filesystem::remove(OutputLatencyStore::Path());
        OutputLatencyStore store;
        store.Set("Speaker", 100);
        ASSERT_TRUE(store.Save());

        Open(output);
        EXPECT_EQ(SongManager::Instance->inputDelayInMilliseconds, 100);
        std::string error;
        const auto bytes = engine::ReadFile(OutputLatencyStore::Path());
        ASSERT_TRUE(bytes);
        const auto read = OutputLatencyStore::Decode(*bytes, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->outputs().size(), 2u);
        EXPECT_EQ(read->outputs().front().name.find("\xef\xbf\xbd") != std::string::npos,
                  replacementKept)
            << "U+FFFD in place of the bad bytes";
        EXPECT_LE(read->outputs().front().name.size(), OutputLatencyStore::kMostNameBytes);

        OutputLatencyStore changed = *read;
        changed.Set("Speaker", 60);
        changed.Set(output, 30);
        ASSERT_TRUE(changed.Save());
        EXPECT_EQ(OutputLatencyStore::Load().DelayFor(output), 30);
    }
}

}  // namespace
