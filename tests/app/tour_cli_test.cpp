// A new player's first run of the built game, driven from the command line: fingers tap through
// the tutorial, change two options and press start; the menu's row of song 1 is chosen and the bot
// plays it to the end. With ZARVELLO_PICTURES naming a folder, the same run is also drawn at a
// moment of each screen, one picture per run (the run is the same every time):
//   ZARVELLO_PICTURES=/tmp build/tests/app/test_app_tour
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/testing/child_process.h"

namespace {

using engine::testing::ChildRun;

// Canvas points (origin at the centre, y up) and the seconds at which a finger taps them.
const char* const kTaps[] = {
    "0,-800@0.5",     // the tutorial's next button
    "190,-300@1.2",   // yes: the age question
    "0,-800@1.6",     // next
    "-190,-300@2.3",  // no: the network question
    "0,-800@2.7",     // next, onto the last page
    "0,-800@3.4",     // the finish button; the intro's entrance follows
    "0,-470@5",       // the options button
    "-80,-70@5.6",    // the neon switch: off
    "-400,350@6",     // the volume's plus (on the left): 90
    "-410,670@6.5",   // the options' close button
    "0,-250@7.2",     // the start button: to the menu
};

class TourCli : public ::testing::Test {
  protected:
    ChildRun Zarvello(std::vector<std::string> extra, const std::string& run) {
        std::vector<std::string> args = {"--headless",
                                         "--data-dir",
                                         dir + "/" + run + "/data",
                                         "--cache-dir",
                                         dir + "/" + run + "/cache",
                                         "--report",
                                         dir + "/" + run + ".json",
                                         "--choose",
                                         "1",
                                         "--autoplay"};
        for (const char* tap : kTaps) args.insert(args.end(), {"--tap", tap});
        args.insert(args.end(), extra.begin(), extra.end());
        return engine::testing::RunChild(ZARVELLO_EXE, args, 120);
    }
    nlohmann::json Report(const std::string& run) {
        std::ifstream in(dir + "/" + run + ".json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    engine::testing::TempFolder temp{"zarvello tour %"};
    const std::string dir = temp.path();
};

TEST_F(TourCli, ANewPlayerAnswersTheTutorialSetsOptionsAndPlaysASong) {
    const ChildRun run = Zarvello({}, "whole");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report("whole");
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["song"]["levelId"], 1);
    EXPECT_TRUE(r["ended"]);
    EXPECT_EQ(r["score"]["totalHits"], r["song"]["count"]);
    const auto& p = r["profile"];
    EXPECT_EQ(p["firstTime"], false) << "the tutorial was finished";
    EXPECT_EQ(p["age"], true);
    EXPECT_EQ(p["net"], false);
    EXPECT_EQ(p["neon"], false);
    EXPECT_EQ(p["volume"], 90);
    EXPECT_EQ(p["started"], 1);

    const char* folder = std::getenv("ZARVELLO_PICTURES");
    if (!folder) return;
    const struct {
        const char* name;
        const char* at;
    } shots[] = {
        {"tour_01_tutorial", "0.4"}, {"tour_02_age", "1.4"},         {"tour_03_network", "2.5"},
        {"tour_04_ready", "3.2"},    {"tour_05_intro", "4.9"},       {"tour_06_options", "5.4"},
        {"tour_07_changed", "6.3"},  {"tour_08_menu", "7.25"},       {"tour_09_loading", "8.6"},
        {"tour_10_song", "40"},      {"tour_11_end_screen", "105.5"}};
    for (const auto& shot : shots) {
        const std::string path = std::string(folder) + "/" + shot.name + ".png";
        const ChildRun pictured = Zarvello({"--screenshot", path, "--at", shot.at}, shot.name);
        EXPECT_EQ(pictured.exitCode, 0) << shot.name << ": " << pictured.err;
        std::printf("%s: %s\n", shot.name, path.c_str());
    }
}

}  // namespace
