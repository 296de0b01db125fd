// `zarvello-author save show` as support would run it: the real executable, its output and exit
// code.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/testing/child_process.h"
#include "game/profile/player_data_file.h"
#include "tests/game/profile/profile_fixture.h"

namespace {

using profile_test::ProfileTest;

using Outcome = engine::testing::ChildRun;

// The tests save through a Player in this process and read through a separate one, so the file on
// disk is all that passes between them.
class SaveShowTest : public ProfileTest {
  protected:
    static Outcome SaveShow(const std::string& file) {
        return engine::testing::RunChild(ZARVELLO_AUTHOR, {"save", "show", file}, 30);
    }
};

TEST_F(SaveShowTest, PrintsEveryFieldOfTheRecordByName) {
    Player& p = MakeProfile();
    p.coins = 1250;
    p.userName = "ليلى";
    p.playerID = "";  // an empty text, not a null
    p.Reward_Claim_Datetime = std::nullopt;
    p.volume = 70.1f;
    // Index 19 is the last of the 20 entries, so finding it in the output shows the list is
    // printed to its end.
    p.completedQuests[19] = 1;
    p.SavePlayerData();

    const Outcome run = SaveShow(SaveManager::PlayerDataPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The ordered kind keeps the keys as printed, where the plain one would sort them and break
    // the position checks below. With exceptions turned off, bad output gives a value that is not
    // an object, and the next check shows the text.
    const auto j = nlohmann::ordered_json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out;
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    // Stops the test on a wrong count, since the checks after it index into the names.
    ASSERT_EQ(names.size(), 43u);
    EXPECT_EQ(names.front(), "FB");
    EXPECT_EQ(names[15], "volume");
    EXPECT_EQ(names.back(), "completedQuests");
    EXPECT_EQ(j["coins"], 1250);
    EXPECT_EQ(j["userName"], "ليلى");
    EXPECT_EQ(j["playerID"], "") << "an empty text prints as one";
    EXPECT_TRUE(j["profilePic"].is_null());
    EXPECT_TRUE(j["Reward_Claim_Datetime"].is_null());
    EXPECT_NE(run.out.find(R"("playerID": "")"), std::string::npos) << run.out;
    // The field is a float. Widened to double it would print as 70.0999984..., so the tool has to
    // print the shortest text that gives the float back.
    EXPECT_EQ(j["volume"].dump(), "70.1");
    EXPECT_EQ(j["Day_Joined"], p.Day_Joined);
    EXPECT_EQ(j["completedQuests"].size(), 20u);
    EXPECT_EQ(j["completedQuests"][19], 1);
}

TEST_F(SaveShowTest, PrintsNaNAndInfinitiesAsTheirNamesNeverAsZero) {
    Player& p = MakeProfile();
    p.volume = std::numeric_limits<float>::quiet_NaN();
    p.accuracy = std::numeric_limits<double>::infinity();
    p.backwardAve = -std::numeric_limits<double>::infinity();
    // A quarter is exact in binary, so it can be compared without a tolerance.
    p.forwardAve = 0.25;
    p.SavePlayerData();

    const Outcome run = SaveShow(SaveManager::PlayerDataPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out;
    EXPECT_EQ(j["volume"], "NaN");
    EXPECT_EQ(j["accuracy"], "Infinity");
    EXPECT_EQ(j["backwardAve"], "-Infinity");
    EXPECT_EQ(j["forwardAve"], 0.25);
}

// Covers a file that exists but does not decode and a path with no file. Both exit with 1, but the
// messages differ, so the user can tell which one happened.
TEST_F(SaveShowTest, ExitsWithOneAndAReasonWhenTheFileCannotBeRead) {
    const std::string broken = hw.dataDir() + "/broken.ZVDATA";
    Write(broken, "not a save");
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {broken, broken + " is not a readable save file: not an NRBF stream"},
        {hw.dataDir() + "/none.ZVDATA", "cannot open " + hw.dataDir() + "/none.ZVDATA"},
    };
    for (const Case& c : cases) {
        const Outcome run = SaveShow(c.file);
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The reason goes to the error stream alone, so a script reading the output never takes an
        // error for a record.
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Read(broken), "not a save");  // looking never moves or changes the file
}

}  // namespace
