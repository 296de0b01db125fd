// Signing in to the social network from the menu, driven by --tap against
// `zarvello-author serve-graph`: the sign-in dialog stops the game's time, and the taps meant for
// it come on the real clock all the same.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/testing/child_process.h"

namespace {

TEST(SignInCli, TapsSignInThroughTheDialogThatStopsTheGamesTime) {
    engine::testing::BackgroundChild graph(ZARVELLO_AUTHOR_EXE, {"serve-graph", "--port", "0"});
    const std::string said = graph.FirstLine(30);
    const auto at = said.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << said << graph.err();
    const std::string url = said.substr(at);

    engine::testing::TempFolder temp{"zarvello-sign-in"};
    const std::string report = temp.path() + "/r.json";
    const auto run = engine::testing::RunChild(
        ZARVELLO_EXE,
        {"--headless", "--data-dir", temp.path() + "/data", "--cache-dir", temp.path() + "/cache",
         "--scene", "MenuScene", "--set", "social.graphUrl=" + url,
         // The header's friends button, the popup's sign-in button, then the dialog's allow.
         "--tap", "-440,735@1", "--tap", "0,120@2", "--tap", "200,-330@3", "--seconds", "5",
         "--report", report},
        60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["scene"], "MenuScene");
    EXPECT_EQ(r["profile"]["FB"], true);
    EXPECT_EQ(r["profile"]["userName"], "نور") << "the first name the network gave";
}

}  // namespace
