// `zarvello --headless --autoplay --report FILE` on a shipped song with hold notes and coins: the
// bot takes every coin of the chart and the profile keeps them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/testing/child_process.h"

namespace {

int ChartCoins(const std::string& slug) {
    std::ifstream in(std::string(ZARVELLO_ASSETS_DIR) + "/Resources/Levels/" + slug + ".json");
    const auto chart = nlohmann::json::parse(in);
    int coins = 0, holds = 0;
    for (size_t i = 0; i < chart["noteNumbers"].size(); ++i) {
        const int n = chart["noteNumbers"][i];
        if (n == 64 || n == 66 || n == 68 || n == 70) ++coins;
        if (chart["lengths"][i].get<double>() < 0) ++holds;
    }
    EXPECT_GT(holds, 0) << slug << " has hold notes";
    return coins;
}

// Song 5, "baladna": 88 s with ten hold notes and five coins; a new player starts with 300 coins.
TEST(AutoplayE2e, TheBotCollectsEveryCoinOfASongWithHoldNotes) {
    engine::testing::TempFolder dir{"zarvello-e2e"};
    const auto run = engine::testing::RunChild(
        ZARVELLO_EXE,
        {"--headless", "--data-dir", dir.path() + "/data", "--cache-dir", dir.path() + "/cache",
         "--scene", "GameScene", "--song", "5", "--autoplay", "--report", dir.path() + "/r.json"},
        120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(dir.path() + "/r.json");
    const auto report = nlohmann::json::parse(in);
    ASSERT_EQ(report["song"]["slug"], "baladna");
    const int coins = ChartCoins("baladna");
    EXPECT_TRUE(report["ended"].get<bool>());
    EXPECT_EQ(report["score"]["coinsCollected"].get<int>(), coins);
    EXPECT_EQ(report["profile"]["coins"].get<int>(), 300 + coins);
    EXPECT_EQ(report["score"]["totalHits"], report["song"]["count"]) << "every tap and hold note";
    EXPECT_EQ(report["score"]["totalMiss"].get<int>(), 0);
}

}  // namespace
