// `zarvello-author save show` as support would run it: the real executable, its output and exit
// code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "game/profile/player_data_file.h"
#include "tests/game/profile/profile_fixture.h"

extern char** environ;

namespace {

using profile_test::ProfileTest;

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

class SaveShowTest : public ProfileTest {
  protected:
    Outcome SaveShow(const std::string& file) {
        std::vector<std::string> args = {ZARVELLO_AUTHOR, "save", "show", file};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string outPath = hw.tempDir() + "/out.txt", errPath = hw.tempDir() + "/err.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        Outcome run;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
        int status = 0;
        if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.out = Read(outPath);
        run.err = Read(errPath);
        return run;
    }
};

TEST_F(SaveShowTest, PrintsEveryFieldOfTheRecordByName) {
    Player& p = MakeProfile();
    p.coins = 1250;
    p.userName = "ليلى";
    p.volume = 70.1f;
    p.completedQuests[19] = 1;
    p.SavePlayerData();

    const Outcome run = SaveShow(SaveManager::PlayerDataPath());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::ordered_json::parse(run.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << run.out;
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    ASSERT_EQ(names.size(), 43u);
    EXPECT_EQ(names.front(), "FB");
    EXPECT_EQ(names[15], "volume");
    EXPECT_EQ(names.back(), "completedQuests");
    EXPECT_EQ(j["coins"], 1250);
    EXPECT_EQ(j["userName"], "ليلى");
    EXPECT_TRUE(j["playerID"].is_null());
    EXPECT_EQ(j["volume"].dump(), "70.1");
    EXPECT_EQ(j["Day_Joined"], p.Day_Joined);
    EXPECT_EQ(j["completedQuests"].size(), 20u);
    EXPECT_EQ(j["completedQuests"][19], 1);
}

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
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Read(broken), "not a save");  // looking never moves or changes the file
}

}  // namespace
