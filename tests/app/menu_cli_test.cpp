// `zarvello --scene MenuScene --choose LEVEL`: the menu's rows pressed in the built game, with
// the profile a player might have; the report tells where the run ended and what it cost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/storage/atomic_file.h"
#include "engine/testing/child_process.h"
#include "game/profile/local_time.h"
#include "game/profile/player_data.h"
#include "game/profile/player_data_file.h"

namespace {

using engine::testing::ChildRun;

class MenuCli : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.empty());
        std::filesystem::create_directories(dir + "/data");
    }

    // A save file of a player who has been around: these coins, lives and gems.
    void Profile(int coins, int lives, int gems) {
        PlayerData d;
        d.coins = coins;
        d.metal = lives;
        d.gems = gems;
        d.net = d.saveSongs = d.vibration = d.neon = d.male = true;
        d.volume = 80;
        d.vibrationLevel = 500;
        d.scoreGame.assign(8, 0);
        d.accuracyGame.assign(8, 0);
        d.completedQuests.assign(20, 0);
        d.Day_Joined = "12/01/2026 10:00:00";
        // The lives count from now, so a player with none gets no life back during the run.
        d.healthDueDatetime = LocalTime::NowString();
        d.Reward_Gem_Datetime = "01/30/2027 10:00:00";
        ASSERT_TRUE(engine::WriteFileAtomic(dir + "/data/Player.ZVDATA",
                                            player_data_file::Encode(d, "Assembly-CSharp")));
    }

    ChildRun Zarvello(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--headless", "--scene", "MenuScene", "--data-dir", dir + "/data",
                     "--cache-dir", dir + "/cache", "--report", dir + "/r.json"});
        return engine::testing::RunChild(ZARVELLO_EXE, args, 120);
    }

    nlohmann::json Report() {
        std::ifstream in(dir + "/r.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    nlohmann::json Progress() {
        std::ifstream in(dir + "/data/ProgressData.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    engine::testing::TempFolder temp{"zarvello-menu cli %"};
    const std::string dir = temp.path();
};

TEST_F(MenuCli, AFreeSongChosenInTheMenuIsPlayedToItsEnd) {
    const ChildRun run = Zarvello({"--choose", "3", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["song"]["levelId"], 3);
    EXPECT_TRUE(r["ended"]);
    EXPECT_EQ(r["score"]["totalHits"], r["song"]["count"]);
    EXPECT_EQ(r["profile"]["lastSelectedLevel"], 3);
}

// Song 6 lies below the list's first screen: the chooser drags the list to it.
TEST_F(MenuCli, ACoinLockedSongCostsThirtyCoins) {
    const ChildRun run = Zarvello({"--choose", "6", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    EXPECT_EQ(r["song"]["levelId"], 6);
    EXPECT_TRUE(r["ended"]);
    EXPECT_EQ(r["profile"]["coins"], 300 - 30 + r["score"]["coinsCollected"].get<int>());
    const auto p = Progress();
    EXPECT_EQ(p["id"], nlohmann::json::array({6}));
    EXPECT_EQ(p["coinPurchased"], nlohmann::json::array({true}));
}

TEST_F(MenuCli, ShortOfCoinsLivesOrGemsTheRunStaysInTheMenu) {
    const struct {
        const char* level;
        int coins, lives, gems;
    } cases[] = {{"5", 10, 5, 0}, {"0", 100, 0, 0}, {"8", 100, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Profile(c.coins, c.lives, c.gems);
        const ChildRun run = Zarvello({"--choose", c.level, "--autoplay", "--seconds", "5"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto r = Report();
        EXPECT_EQ(r["scene"], "MenuScene");
        EXPECT_EQ(r["profile"]["lastSelectedLevel"], std::stoi(c.level));
        EXPECT_EQ(r["profile"]["coins"], c.coins) << "nothing charged";
        EXPECT_EQ(r["profile"]["gems"], c.gems);
    }
}

TEST_F(MenuCli, AGemBuysAGemLockedSongForGood) {
    Profile(100, 5, 1);
    const ChildRun run = Zarvello({"--choose", "8", "--autoplay"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["song"]["levelId"], 8);
    EXPECT_EQ(r["profile"]["gems"], 0);
    const auto p = Progress();
    EXPECT_EQ(p["id"], nlohmann::json::array({8}));
    EXPECT_EQ(p["gemPurchased"], nlohmann::json::array({true}));
}

// After the song the end screen's exit button (top right) leads back to the menu, like its menu
// button; the taps before the screen shows land where nothing answers.
TEST_F(MenuCli, AfterTheSongTheEndScreenLeadsBackToTheMenu) {
    std::vector<std::string> args{"--choose", "2", "--autoplay", "--seconds", "110"};
    for (int s = 92; s <= 104; s += 2) {
        args.push_back("--tap");
        args.push_back("300,700@" + std::to_string(s));
    }
    const ChildRun run = Zarvello(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    EXPECT_EQ(r["scene"], "MenuScene");
    EXPECT_EQ(r["profile"]["ended"], 1);
    const auto p = Progress();
    ASSERT_EQ(p["id"], nlohmann::json::array({2}));
    EXPECT_GE(p["stars"][0].get<int>(), 1) << "the song's stars, which the menu's row now shows";
}

TEST_F(MenuCli, BadChoicesAndTapsAreRefused) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--choose", "99"},
                                               {"--choose", "x"},
                                               {"--tap", "1,2"},
                                               {"--tap", "9999,0@1"},
                                               {"--tap", "a,b@1"}}) {
        const ChildRun run = Zarvello(args);
        EXPECT_EQ(run.exitCode, 2) << args[1];
        EXPECT_NE(run.err.find("--" + args[0].substr(2)), std::string::npos) << run.err;
    }
}

// A bot's headless run whose chosen row leaves the menu waiting on a popup ends there with its
// report; an advertisement row is pressed once the advertisement has loaded, so the house
// advertisement plays, and a tap on its close button after the countdown earns the song.
TEST_F(MenuCli, ARowThatLeavesTheMenuWaitingEndsTheBotsRunWithItsReport) {
    const struct {
        const char* what;
        const char* level;
        int gems;
        std::vector<std::string> taps;
        const char* scene;
    } cases[] = {
        {"advertisement, never closed", "4", 0, {}, "MenuScene"},
        {"gem row, no gem", "8", 0, {}, "MenuScene"},
        {"advertisement closed after its countdown", "4", 0, {"--tap=-430,850@7"}, "GameScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Profile(100, 5, c.gems);
        std::vector<std::string> args{"--choose", c.level, "--autoplay"};
        args.insert(args.end(), c.taps.begin(), c.taps.end());
        const ChildRun run = Zarvello(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string log = run.out + run.err;
        const auto r = Report();
        EXPECT_EQ(r["scene"], c.scene);
        EXPECT_EQ(r["profile"]["lastSelectedLevel"], std::stoi(c.level));
        if (std::string(c.level) == "4") {
            EXPECT_NE(log.find("Impression event"), std::string::npos)
                << "the advertisement was shown, not found unavailable";
        }
        if (std::string(c.scene) == "GameScene") {
            EXPECT_TRUE(r["ended"]);
            EXPECT_EQ(r["score"]["totalHits"], r["song"]["count"]);
        } else {
            EXPECT_NE(log.find("the menu waits on a press nothing scripted makes"),
                      std::string::npos)
                << log;
        }
    }
}

}  // namespace
