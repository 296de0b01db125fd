// `zarvello --replay FILE`: the replays a run leaves in its data folder play back to the run's
// report, and a damaged one is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/testing/child_process.h"

namespace fs = std::filesystem;

namespace {

using engine::testing::ChildRun;
using Json = nlohmann::json;

// Runs in a folder of its own, with relative data folders named as players name them.
class ReplayCli : public ::testing::Test {
  protected:
    // Relative paths in the test and in the child, which inherits the working directory, now both
    // resolve inside the temporary folder.
    void SetUp() override { fs::current_path(temp.path()); }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time it is removed.
    void TearDown() override { fs::current_path(before); }

    static ChildRun Zarvello(const std::string& data, std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", data, "--cache-dir", "cache dir"});
        return engine::testing::RunChild(ZARVELLO_EXE, args, 60);
    }
    // A missing file reads as an empty string, the same as an empty file, so callers that care
    // must check for existence separately.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Returns a discarded value when the file is missing or is not JSON.
    static Json Read(const std::string& path) {
        std::ifstream in(path);
        return Json::parse(in, nullptr, false);
    }

    // Taken during construction, before SetUp changes the directory, so TearDown can go back to
    // it.
    const fs::path before = fs::current_path();
    engine::testing::TempFolder temp{"zarvello-replay"};
};

TEST_F(ReplayCli, TheBotsRunsPlayBackToTheirReports) {
    // Song 3 has hold notes; song 1 with every fourth note left is lost on the way.
    const std::vector<std::vector<std::string>> runs = {{"--song", "3", "--autoplay"},
                                                        {"--song", "1", "--autoplay=miss:4"}};
    for (size_t k = 0; k < runs.size(); ++k) {
        SCOPED_TRACE(runs[k][2]);
        const std::string data = "runs " + std::to_string(k) + "/my 100% data";
        std::vector<std::string> args = runs[k];
        args.insert(args.end(), {"--scene", "GameScene", "--report", "played.json"});
        const ChildRun played = Zarvello(data, args);
        ASSERT_EQ(played.exitCode, 0) << played.err;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(data + "/Replays")) files.push_back(e.path());
        ASSERT_EQ(files.size(), 1u);
        const std::string replay = data + "/Replays/" + files[0].filename().string();

        const std::string save = Bytes(data + "/Player.ZVDATA");  // none when the song was lost
        const bool saved = fs::exists(data + "/Player.ZVDATA");
        const ChildRun replayed = Zarvello(data, {"--replay", replay, "--report", "replayed.json"});
        ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
        EXPECT_EQ(fs::exists(data + "/Player.ZVDATA"), saved);
        EXPECT_EQ(Bytes(data + "/Player.ZVDATA"), save)
            << "watching a replay leaves the profile as it was";
        EXPECT_EQ(std::distance(fs::directory_iterator(data + "/Replays"), {}), 1)
            << "playing a replay records none";
        for (const auto& left : fs::directory_iterator("cache dir"))  // the sounds stay
            EXPECT_EQ(left.path().filename(), "Sounds") << "its copy of the data folder is gone";
        const Json a = Read("played.json"), b = Read("replayed.json"), r = Read(replay);
        EXPECT_EQ(b["song"], a["song"]);
        EXPECT_EQ(b["score"], a["score"]);
        EXPECT_EQ(b["ended"], a["ended"]);
        EXPECT_EQ(b["lost"], a["lost"]);
        EXPECT_EQ(r["score"], a["score"]) << "the replay keeps the run's result";
        EXPECT_EQ(r["lost"], a["lost"]);
    }
}

TEST_F(ReplayCli, ADamagedReplayIsRefusedWithItsReason) {
    // An unfinished object: the cases that use it add the touches array and the closing brace, so
    // each differs in its touches alone. Touches are counted from 0 in the messages, so the late
    // one at 400 seconds is "touch 1".
    const std::string head = R"({"levelId": 1, "inputDelayInMilliseconds": 0, "touches": )";
    struct Case {
        std::string text;  // the file; none: no file at all
        const char* message;
    } cases[] = {
        {"{\"levelId\": ", "not valid JSON"},
        {head + R"([[1.5, 0, 0, -400, "tap"]]})", "touch 0: unknown phase \"tap\""},
        {head + R"([[1.5, 0, 0, -400]]})", "touch 0: expected [t, finger, x, y, phase]"},
        {R"({"levelId": 99, "inputDelayInMilliseconds": 0, "touches": []})",
         "levelId 99: there is no such song"},
        {head + R"([[1.5, 0, 0, -400, "began"], [400, 0, 0, -400, "ended"]]})",
         "touch 1: t 400.00 s is past the end of the song"},
        {"", "cannot be opened"},
    };
    const std::string path = "bad 100% replays/replay.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the previous case's file, so the case with empty text really finds nothing to
        // open.
        fs::remove_all("bad 100% replays");
        if (!c.text.empty()) {
            fs::create_directories("bad 100% replays");
            std::ofstream(path) << c.text;
        }
        const ChildRun run = Zarvello("data", {"--replay", path, "--report", "r.json"});
        EXPECT_EQ(run.exitCode, 2);
        // The option and the path come before the reason, with the path's percent sign and spaces
        // unchanged.
        EXPECT_NE(run.err.find("--replay " + path + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The last case left no file at this path, yet the message is about the two options, so their
    // conflict is reported ahead of the unopenable file.
    const ChildRun mixed = Zarvello("data", {"--replay", path, "--autoplay"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.err.find("--replay plays its own song alone: leave out --autoplay"),
              std::string::npos)
        << mixed.err;
}

// Recorded in the window: the pause button, then "كمّل" a thousand frames later, whose "ended" is
// stamped a moment before its "began"; the recording's clock ran on a little past where the song
// stood still. However the frames fall against it, the replay plays on past the pause to the
// recorded loss; one whose resume comes far past the standing song cannot be played on.
TEST_F(ReplayCli, AWindowRecordingWithAPausePlaysOnPastThePause) {
    const Json recorded =
        Read(std::string(ZARVELLO_TEST_FIXTURES) + "/replays/window_pause_resume_baladna.json");
    ASSERT_TRUE(recorded.is_object());
    struct Case {
        double shiftSeconds;       // added to every touch's time
        double resumeLateSeconds;  // added to the resume touches' times only
        int exitCode;
    } cases[] = {
        {0, 0, 0}, {0.004, 0, 0}, {0.008, 0, 0}, {0.012, 0, 0}, {0, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shiftSeconds) + " s, resume " +
                     std::to_string(c.resumeLateSeconds) + " s later");
        Json replay = recorded;
        for (size_t k = 0; k < replay["touches"].size(); ++k)
            replay["touches"][k][0] = replay["touches"][k][0].get<double>() + c.shiftSeconds +
                                      (k >= 2 ? c.resumeLateSeconds : 0);
        std::ofstream("replay.json") << replay.dump();
        fs::remove("r.json");
        const ChildRun run = Zarvello("data", {"--replay", "replay.json", "--report", "r.json"});
        ASSERT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 2) {
            EXPECT_NE(run.err.find("touch 2: t 11.28 s comes while the song stands paused at 6."),
                      std::string::npos)
                << run.err;
            continue;
        }
        const Json report = Read("r.json");
        EXPECT_EQ(report["scene"], "GameScene");
        EXPECT_EQ(report["lost"], true);
        EXPECT_EQ(report["ended"], false);
        EXPECT_EQ(report["score"], recorded["score"]);
    }
}

}  // namespace
