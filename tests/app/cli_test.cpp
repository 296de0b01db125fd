// The game's executable run as a player or a script runs it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/testing/child_process.h"
#include "tests/engine/web/test_server.h"

namespace fs = std::filesystem;

namespace {

using ProcessResult = engine::testing::ChildRun;

// Runs the executable as a separate process and judges it by exit code, error output and the files
// it leaves. The tests tell two failures apart: code 2 for a command line or settings that are
// refused, and code 1 for a run that could not do what was asked.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // Runs zarvello with its own data and cache folders under `dir`; `env` sets (or, with no
    // value, removes) environment variables of the child.
    ProcessResult Zarvello(std::vector<std::string> args,
                           const engine::testing::ChildEnvironment& env = {}) {
        args.insert(args.begin(), {"--data-dir", dir + "/data", "--cache-dir", dir + "/cache"});
        return engine::testing::RunChild(ZARVELLO_EXE, args, 30, env);
    }

    // A copy of the shipped assets whose settings file holds `settings`.
    std::string AssetsWithSettings(const std::string& settings) {
        // Good for one call per test: the copy does not allow overwriting, so a second call would
        // fail on the files already there.
        const std::string assets = dir + "/assets";
        fs::copy(ZARVELLO_ASSETS_DIR, assets, fs::copy_options::recursive);
        // The unnamed stream closes at the end of this statement, so the settings are on disk
        // before a child process starts.
        std::ofstream(assets + "/settings.json", std::ios::trunc) << settings;
        return assets;
    }

    // Declared before dir, which is initialised from it.
    engine::testing::TempFolder temp{"zarvello-cli"};
    const std::string dir = temp.path();
};

// Reads in binary, so pictures can be compared byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(CliTest, HeadlessScreenshotOfTheIntroShowsTheScene) {
    const std::string png = dir + "/intro.png";
    const ProcessResult run =
        Zarvello({"--headless", "--scene", "IntroScene", "--screenshot", png, "--at", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // Conversion fixes the pixel size at four bytes, which the sampling below relies on for its x
    // * 4 offsets. It makes a new surface, so the loaded one can be freed straight away.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    // Not blank: a background, glows, a title and a button make many colours.
    std::set<uint32_t> colours;
    // Looks at every fourth pixel in both directions, 135 by 240 samples. Rows are stepped by
    // pitch and not by width, since a surface's rows may carry padding.
    for (int y = 0; y < image->h; y += 4)
        for (int x = 0; x < image->w; x += 4)
            colours.insert(*reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(image->pixels) + y * image->pitch + x * 4));
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 50u);

    // Drawn in software, the same run gives the same picture.
    const std::string again = dir + "/again.png";
    // Names no scene, which works as the same run because IntroScene is the default.
    ASSERT_EQ(Zarvello({"--headless", "--screenshot", again, "--at", "1"}).exitCode, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both pictures.
    EXPECT_TRUE(ReadAll(png) == ReadAll(again));
}

TEST_F(CliTest, BadCommandLinesAndSettingsEndWithCodeTwo) {
    const ProcessResult unknownKey =
        Zarvello({"--headless", "--seconds", "0.1", "--set", "unknown.key=1"});
    EXPECT_EQ(unknownKey.exitCode, 2);
    EXPECT_NE(unknownKey.err.find("unknown.key"), std::string::npos) << unknownKey.err;

    const ProcessResult badValue =
        Zarvello({"--headless", "--seconds", "0.1", "--set", "log.enabled=maybe"});
    EXPECT_EQ(badValue.exitCode, 2);
    EXPECT_NE(badValue.err.find("log.enabled"), std::string::npos) << badValue.err;

    // 1e30 is a well-formed number, so it is the size that gets refused, with the key named in the
    // message.
    const ProcessResult tooLarge =
        Zarvello({"--headless", "--seconds", "0.1", "--set", "web.maxBodyBytes=1e30"});
    EXPECT_EQ(tooLarge.exitCode, 2);
    EXPECT_NE(tooLarge.err.find("\"web.maxBodyBytes\""), std::string::npos) << tooLarge.err;

    // Needs no --seconds: the option is refused before there is a run to limit. An unknown option
    // also brings up the usage text, next to its own name.
    const ProcessResult unknownOption = Zarvello({"--headless", "--fly"});
    EXPECT_EQ(unknownOption.exitCode, 2);
    EXPECT_NE(unknownOption.err.find("--fly"), std::string::npos);
    EXPECT_NE(unknownOption.err.find("usage: zarvello"), std::string::npos);

    const ProcessResult unknownScene =
        Zarvello({"--headless", "--seconds", "0.1", "--scene", "NoScene"});
    EXPECT_EQ(unknownScene.exitCode, 2);
    EXPECT_NE(unknownScene.err.find("NoScene"), std::string::npos);
}

// No time at all: the scene is built, no frame runs, and the run ends with its report at once.
// A screenshot then has no frame to show and is refused.
TEST_F(CliTest, ZeroSecondsRunsNoFrameAndEnds) {
    const std::string report = dir + "/report.json";
    const ProcessResult run = Zarvello(
        {"--headless", "--seconds", "0", "--scene", "GameScene", "--autoplay", "--report", report});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadAll(report).find("\"ended\":false"), std::string::npos) << ReadAll(report);

    // The options agree with each other, as a picture at 0 is not after an end at 0. The failure
    // therefore comes from the run itself, with code 1 instead of 2, and no file may be left
    // behind.
    const ProcessResult shot =
        Zarvello({"--headless", "--seconds", "0", "--screenshot", dir + "/none.png", "--at", "0"});
    EXPECT_EQ(shot.exitCode, 1);
    EXPECT_NE(shot.err.find("before the screenshot"), std::string::npos) << shot.err;
    EXPECT_FALSE(fs::exists(dir + "/none.png"));
}

TEST_F(CliTest, MalformedSettingsFileEndsWithCodeTwoNamingTheFile) {
    // The object breaks off after its first key, so the file cannot be parsed at all and the
    // message can only point to the file. ZARVELLO_ASSETS directs the child to this copy.
    const std::string assets = AssetsWithSettings("{\"store.host\": ");
    const ProcessResult run =
        Zarvello({"--headless", "--seconds", "0.1"}, {{"ZARVELLO_ASSETS", assets}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(assets + "/settings.json"), std::string::npos) << run.err;
}

TEST_F(CliTest, SettingsNumberTooLargeEndsWithCodeTwoNamingTheKey) {
    // Replaces the opening brace with a brace and one more entry, so the rest of the shipped
    // settings still follows as valid JSON. This needs the file to begin with "{" and to hold at
    // least one entry after it. 1e400 is beyond the range of a double, which ends near 1.8e308.
    const std::string assets =
        AssetsWithSettings(ReadAll(std::string(ZARVELLO_ASSETS_DIR) + "/settings.json")
                               .replace(0, 1, "{\"too.large\": 1e400,"));
    const ProcessResult run =
        Zarvello({"--headless", "--seconds", "0.1"}, {{"ZARVELLO_ASSETS", assets}});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("\"too.large\""), std::string::npos) << run.err;
}

TEST_F(CliTest, WithoutADisplayTheWindowIsRefusedWithAHint) {
    // All three variables are removed from the child, because either display variable or a forced
    // video driver could still let a window open on the machine that runs the test.
    const ProcessResult run = Zarvello({"--seconds", "0.1"}, {{"DISPLAY", std::nullopt},
                                                              {"WAYLAND_DISPLAY", std::nullopt},
                                                              {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("xvfb-run"), std::string::npos) << run.err;
}

TEST_F(CliTest, WindowRunsInRealTimeUntilItsSeconds) {
    // SDL's dummy video driver stands in for a screen; the frame loop is the window's.
    const std::string png = dir + "/window.png";
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult run =
        Zarvello({"--seconds", "0.3", "--screenshot", png, "--at", "0.1"},
                 {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Just a lower bound: process start and a slow machine can add to the measured time, but a
    // loop in real time cannot finish sooner.
    EXPECT_GE(took, 0.3);
    EXPECT_TRUE(fs::exists(png));
}

// The panels' sounds are made at the first launch and kept in the cache folder: a later launch
// reads them as they are, and one found damaged is made again.
TEST_F(CliTest, SoundEffectsAreMadeOnceAndKeptInTheCache) {
    ASSERT_EQ(Zarvello({"--headless", "--seconds", "0.1"}).exitCode, 0);
    for (const char* name : {"bell", "drum", "swish", "tick"})
        EXPECT_TRUE(fs::exists(dir + "/cache/Sounds/" + name + ".clip")) << name;
    const std::string bell = dir + "/cache/Sounds/bell.clip";
    const std::string made = ReadAll(bell);
    const auto madeAt = fs::last_write_time(bell);

    ASSERT_EQ(Zarvello({"--headless", "--seconds", "0.1"}).exitCode, 0);
    EXPECT_EQ(fs::last_write_time(bell), madeAt) << "read, not made again";

    fs::resize_file(bell, made.size() / 2);
    const ProcessResult again = Zarvello({"--headless", "--seconds", "0.1"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(ReadAll(bell), made);
}

// A window closed while the update check still waits for its answer: the game ends as usual,
// the network stopped and cleaned up on its way out.
TEST_F(CliTest, WindowQuitsWhileTheUpdateCheckWaitsForItsAnswer) {
    engine::testing::TestServer server;
    std::atomic<bool> asked{false};
    server.routes().Get("/version.json", [&](const httplib::Request&, httplib::Response& res) {
        asked = true;
        server.Hold();
        res.set_content(R"({"Version":"9.9.9"})", "application/json");
    });
    ASSERT_TRUE(server.Start());
    const ProcessResult run =
        Zarvello({"--seconds", "1", "--set", "update.jsonDataURL=" + server.Url("/version.json")},
                 {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(asked) << "the check had not begun when the window closed";
}

TEST_F(CliTest, WindowLogsWhenEachSceneFirstShowsWhenAsked) {
    // The first run shows that the timing line is absent by default; the second differs in the
    // setting alone.
    const ProcessResult quiet = Zarvello({"--seconds", "0.2"}, {{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("First frame of"), std::string::npos) << quiet.err;
    const ProcessResult timed = Zarvello({"--seconds", "0.2", "--set", "log.sceneTimes=true"},
                                         {{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    EXPECT_NE(timed.err.find("First frame of IntroScene shown "), std::string::npos) << timed.err;
    EXPECT_NE(timed.err.find(" ms after its load was asked"), std::string::npos) << timed.err;
}

}  // namespace
