// `zarvello --headless --autoplay --report FILE`: the bot plays a shipped song in the executable
// and the report tells how it went.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/testing/child_process.h"

namespace {

using engine::testing::ChildRun;

// GoogleTest builds a new fixture for each test, so each has its own folder for data, cache and
// report, and a count such as "started" equal to 1 reflects that test's run alone.
class AutoplayCli : public ::testing::Test {
  protected:
    // With an empty path the folders would become "/data" and "/cache" at the root, so the test
    // stops before starting the game.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    ChildRun Zarvello(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--headless", "--data-dir", dir + "/data", "--cache-dir", dir + "/cache"});
        return engine::testing::RunChild(ZARVELLO_EXE, args, 120);
    }

    nlohmann::ordered_json Report() {
        std::ifstream in(dir + "/r.json");
        // With exceptions off, a missing or broken report gives a discarded value, which is_object
        // then turns down. The ordered type keeps the file's key order, on which the comparison of
        // keys depends.
        return nlohmann::ordered_json::parse(in, nullptr, false);
    }

    // Must stay above dir: members are initialised in order of declaration, and dir reads its
    // path.
    engine::testing::TempFolder temp{"zarvello-autoplay"};
    const std::string dir = temp.path();
};

// Song 1 of the catalogue: an easy song without hold notes.
TEST_F(AutoplayCli, TheBotPlaysASongToItsEndAndTheReportSaysSo) {
    const ChildRun run = Zarvello(
        {"--scene", "GameScene", "--song", "1", "--autoplay", "--report", dir + "/r.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    ASSERT_TRUE(r.is_object());
    std::vector<std::string> keys;
    for (auto& [k, v] : r.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"scene", "song", "score", "ended", "lost", "profile"}));
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["song"]["levelId"], 1);
    EXPECT_EQ(r["song"]["slug"], "sahra");
    EXPECT_TRUE(r["ended"]);
    EXPECT_FALSE(r["lost"]);
    const auto& s = r["score"];
    // A flawless run: hits and the note index both reach the song's count, with no miss.
    EXPECT_EQ(s["totalHits"], r["song"]["count"]);
    EXPECT_EQ(s["totalMiss"], 0);
    EXPECT_EQ(s["notesIndex"], r["song"]["count"]);
    EXPECT_LT(s["inacurateScore"].get<double>(), 1.0 / 60);
    // Only the presence of these keys is checked; their values are left open.
    for (const char* key : {"bestComboScore", "starsNumber", "coinsCollected"})
        EXPECT_TRUE(s.contains(key)) << key;
    const auto& p = r["profile"];
    EXPECT_EQ(p["lastSelectedLevel"], 1);
    EXPECT_EQ(p["started"], 1);
    EXPECT_EQ(p["ended"], 1);
    EXPECT_EQ(p["score"], s["totalHits"]);
    EXPECT_EQ(p["scoreGame"].size(), 8u);
    EXPECT_EQ(p["completedQuests"].size(), 20u);
}

TEST_F(AutoplayCli, LeavingEveryFourthNoteLosesTheSong) {
    const ChildRun run = Zarvello(
        {"--scene", "GameScene", "--song", "1", "--autoplay=miss:4", "--report", dir + "/r.json"});
    // A lost song is still a successful run, so the loss shows in the report and not in the exit
    // code.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    EXPECT_TRUE(r["lost"]);
    EXPECT_FALSE(r["ended"]);
    // One note in four is missed well before this point, yet the song has to go on until the index
    // reaches 31.
    EXPECT_EQ(r["score"]["notesIndex"], 31)
        << "the miss-ratio rule ends it at the first note past thirty";
}

TEST_F(AutoplayCli, ABadModeOrAnUnknownSongIsRefused) {
    // The message serves both as the text sought in the error output and as the row's label. For
    // "miss:0" it is the accepted form, "miss:K", that has to appear.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--scene", "GameScene", "--autoplay=fast"}, "--autoplay=fast"},
        {{"--scene", "GameScene", "--autoplay=miss:0"}, "miss:K"},
        {{"--scene", "GameScene", "--song", "999"}, "--song 999"},
    };
    for (const Case& c : cases) {
        const ChildRun run = Zarvello(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
