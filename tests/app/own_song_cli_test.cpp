// `zarvello --add-song FILE`: a song file of the player's own taken in, then chosen in the menu and
// played by the bot as any song is, and watched again from its replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/atomic_file.h"
#include "engine/testing/child_process.h"

namespace {

using engine::testing::ChildRun;

const std::string kSongs = ZARVELLO_SOURCE_DIR "/tests/game/catalogue/audio_songs";
constexpr int kFirstOwnSong = 13;  // after the shipped catalogue

class OwnSongCli : public ::testing::Test {
  protected:
    ChildRun Zarvello(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", dir + "/data", "--cache-dir",
                                   dir + "/cache", "--report", dir + "/r.json"});
        return engine::testing::RunChild(ZARVELLO_EXE, args, 120);
    }
    nlohmann::json Report() {
        std::ifstream in(dir + "/r.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    engine::testing::TempFolder temp{"zarvello-own song %"};
    const std::string dir = temp.path();
};

TEST_F(OwnSongCli, AnAddedSongIsPlayedFromTheMenuWithEveryNoteHitAndReplayed) {
    const ChildRun run = Zarvello({"--scene", "MenuScene", "--add-song", kSongs + "/steady.mp3",
                                   "--choose", std::to_string(kFirstOwnSong), "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"steady\" is your song 13"), std::string::npos) << run.out;
    const auto r = Report();
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["song"]["levelId"], kFirstOwnSong);
    EXPECT_EQ(r["song"]["slug"], "own-1");
    EXPECT_TRUE(r["ended"]);
    EXPECT_FALSE(r["lost"]);
    EXPECT_GT(r["song"]["count"], 20);
    EXPECT_EQ(r["score"]["totalHits"], r["song"]["count"]);
    EXPECT_EQ(r["score"]["totalMiss"], 0);
    // The file is copied into the data folder, byte for byte.
    EXPECT_EQ(engine::ReadFile(dir + "/data/OwnSongs/own-1.mp3"),
              engine::ReadFile(kSongs + "/steady.mp3"));

    std::string replay;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/data/Replays"))
        replay = e.path().string();
    ASSERT_FALSE(replay.empty());
    const ChildRun again = Zarvello({"--replay", replay});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto watched = Report();
    EXPECT_EQ(watched["song"]["slug"], "own-1");
    EXPECT_EQ(watched["score"], r["score"]);
}

// A file that is not a song, a song under 30 seconds and a silent one are refused with the
// player's message, and nothing is added.
TEST_F(OwnSongCli, AFileThatCannotBeASongIsRefusedAndNothingIsAdded) {
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {kSongs + "/steady.mid", "الملف ده مش أغنية"},
        {kSongs + "/short.mp3", "قصيرة أوي"},
        {kSongs + "/silence.mp3", "ساكتة"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ChildRun run =
            Zarvello({"--scene", "MenuScene", "--add-song", c.file, "--seconds", "0"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/data/OwnSongs/OwnSongs.json"));
    }
}

}  // namespace
