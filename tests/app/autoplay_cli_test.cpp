// `zarvello --headless --autoplay --report FILE`: the bot plays a shipped song in the executable
// and the report tells how it went.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string err;
};

class AutoplayCli : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarvello-autoplay-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    RunResult Zarvello(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", dir + "/data", "--cache-dir", dir + "/cache"});
        const std::string errFile = dir + "/stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            if (!freopen(errFile.c_str(), "w", stderr)) _exit(127);
            std::vector<char*> argv{const_cast<char*>(ZARVELLO_EXE)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(ZARVELLO_EXE, argv.data());
            _exit(127);
        }
        RunResult run;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "zarvello did not end";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        run.err = s.str();
        return run;
    }

    nlohmann::ordered_json Report() {
        std::ifstream in(dir + "/r.json");
        return nlohmann::ordered_json::parse(in, nullptr, false);
    }

    std::string dir;
};

// Song 1 of the catalogue: an easy song without hold notes.
TEST_F(AutoplayCli, TheBotPlaysASongToItsEndAndTheReportSaysSo) {
    const RunResult run = Zarvello({"--scene", "GameScene", "--song", "1", "--autoplay", "--report", dir + "/r.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    ASSERT_TRUE(r.is_object());
    std::vector<std::string> keys;
    for (auto& [k, v] : r.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"scene", "song", "score", "ended", "lost", "profile"}));
    EXPECT_EQ(r["scene"], "GameScene");
    EXPECT_EQ(r["song"]["levelId"], 1);
    EXPECT_EQ(r["song"]["slug"], "sahra");
    EXPECT_TRUE(r["ended"]);
    EXPECT_FALSE(r["lost"]);
    const auto& s = r["score"];
    EXPECT_EQ(s["totalHits"], r["song"]["count"]);
    EXPECT_EQ(s["totalMiss"], 0);
    EXPECT_EQ(s["notesIndex"], r["song"]["count"]);
    EXPECT_LT(s["inacurateScore"].get<double>(), 1.0 / 60);
    for (const char* key : {"bestComboScore", "starsNumber", "coinsCollected"}) EXPECT_TRUE(s.contains(key)) << key;
    const auto& p = r["profile"];
    EXPECT_EQ(p["lastSelectedLevel"], 1);
    EXPECT_EQ(p["started"], 1);
    EXPECT_EQ(p["ended"], 1);
    EXPECT_EQ(p["score"], s["totalHits"]);
    EXPECT_EQ(p["scoreGame"].size(), 8u);
    EXPECT_EQ(p["completedQuests"].size(), 20u);
}

TEST_F(AutoplayCli, LeavingEveryFourthNoteLosesTheSong) {
    const RunResult run = Zarvello({"--scene", "GameScene", "--song", "1", "--autoplay=miss:4", "--report", dir + "/r.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = Report();
    EXPECT_TRUE(r["lost"]);
    EXPECT_FALSE(r["ended"]);
    EXPECT_EQ(r["score"]["notesIndex"], 31) << "the miss-ratio rule ends it at the first note past thirty";
}

TEST_F(AutoplayCli, ABadModeOrAnUnknownSongIsRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--scene", "GameScene", "--autoplay=fast"}, "--autoplay=fast"},
        {{"--scene", "GameScene", "--autoplay=miss:0"}, "miss:K"},
        {{"--scene", "GameScene", "--song", "999"}, "--song 999"},
    };
    for (const Case& c : cases) {
        const RunResult run = Zarvello(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
