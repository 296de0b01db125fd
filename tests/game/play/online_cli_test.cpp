// The executables together, as a developer runs them: `zarvello-author serve-content` serving
// content/server on 127.0.0.1, and `zarvello --headless --autoplay` playing an online song from it,
// then from the device cache with the server gone.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/testing/child_process.h"

namespace fs = std::filesystem;

namespace {

// Serves both as the folder given to the server and as the reference that downloaded files are
// compared with.
const std::string kServed = std::string(ZARVELLO_SOURCE_DIR) + "/content/server";

// Reads in binary so audio and PNG bytes arrive unchanged. A file that cannot be opened gives an
// empty string, on which the JSON parser throws.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The content server on a free port, ready once it has said where it listens.
class ContentServer {
  public:
    // Returns only after the server has printed its first line or the wait for it is over. If no
    // address could be read the port stays 0, so tests assert that it is above 0 before using it.
    explicit ContentServer(std::vector<std::string> extra = {})
        : child_(ZARVELLO_AUTHOR_EXE, Args(extra)) {
        const std::string said = child_.FirstLine(5);
        const auto at = said.find("http://127.0.0.1:");
        if (at != std::string::npos && said.size() > at + 17 && said.back() == '/')
            port_ = std::stoi(said.substr(at + 17));
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string err() const { return child_.err(); }
    int Stop() { return child_.Stop(); }

  private:
    // Static because it runs while child_ is being constructed. Port 0 asks the system for a free
    // port, so servers of tests running side by side do not collide.
    static std::vector<std::string> Args(const std::vector<std::string>& extra) {
        std::vector<std::string> args{"serve-content", kServed, "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    engine::testing::BackgroundChild child_;
    int port_ = 0;
};

// Runs the real executables against a temporary folder that holds the game's data, its cache and
// its report. Successive runs within a test share that folder, which is how a second run finds
// what the first one downloaded.
class OnlineSongCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty dir the paths built below would start at the root of the disk, so the test
        // stops here.
        ASSERT_FALSE(dir.empty());
        // The first online song of the shipped catalogue.
        const auto catalogue = nlohmann::json::parse(ReadText(
            std::string(ZARVELLO_SOURCE_DIR) + "/assets/Resources/Databases/LevelsDatabase.json"));
        // The index in the levels array is also the number passed as --song; the loop ends at the
        // first online entry.
        for (size_t i = 0; i < catalogue["levels"].size() && song < 0; ++i)
            if (catalogue["levels"][i]["online"].get<bool>()) {
                song = static_cast<int>(i);
                slug = catalogue["levels"][i]["slug"].get<std::string>();
            }
        ASSERT_GE(song, 0);
    }
    // The shared options go in front and the caller's follow. An empty dataDir means the usual
    // data folder. The exit code is returned for the caller to assert on, and on failure the
    // game's error output is added to the test's.
    int Zarvello(std::vector<std::string> args, const std::string& dataDir = "") {
        args.insert(
            args.begin(),
            {"--headless", "--scene", "GameScene", "--song", std::to_string(song), "--data-dir",
             dataDir.empty() ? dir + "/data" : dataDir, "--cache-dir", dir + "/cache"});
        const engine::testing::ChildRun game = engine::testing::RunChild(ZARVELLO_EXE, args, 60);
        if (game.exitCode != 0) ADD_FAILURE() << game.err;
        return game.exitCode;
    }
    nlohmann::json Report() { return nlohmann::json::parse(ReadText(dir + "/r.json")); }
    static void ExpectEveryNoteHit(const nlohmann::json& r) {
        EXPECT_TRUE(r["ended"].get<bool>());
        EXPECT_FALSE(r["lost"].get<bool>());
        EXPECT_EQ(r["score"]["totalMiss"], 0);
        // A floor on the hits, so that a run that ended with hardly any notes played does not pass
        // for a perfect one.
        EXPECT_GT(r["score"]["totalHits"].get<int>(), 50);
        EXPECT_EQ(r["score"]["totalHits"], r["score"]["notesIndex"]);
    }

    engine::testing::TempFolder temp{"zarvello-online"};
    // Declared after temp because members are initialised in that order and the path is taken from
    // it.
    const std::string dir = temp.path();
    std::string slug;
    int song = -1;
};

TEST_F(OnlineSongCli, PlaysFromTheServerThenFromTheCache) {
    ContentServer server;
    ASSERT_GT(server.port(), 0) << server.err();
    ASSERT_EQ(Zarvello({"--autoplay", "--report", dir + "/r.json", "--set",
                        "content.baseUrl=" + server.base()}),
              0);
    ExpectEveryNoteHit(Report());
    EXPECT_EQ(Report()["song"]["slug"], slug);
    // Compared inside EXPECT_TRUE, so a mismatch does not print the whole audio file.
    EXPECT_TRUE(ReadText(dir + "/data/Downloads/Audio/" + slug + ".mp3") ==
                ReadText(kServed + "/songs/audio/" + slug + ".mp3"));
    EXPECT_EQ(ReadText(dir + "/data/Downloads/Midi/" + slug + ".json"),
              ReadText(kServed + "/songs/midi/" + slug + ".json"));
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir + "/data/ProgressData.json"))["downloaded"],
              nlohmann::json::array({2}));
    EXPECT_EQ(server.Stop(), 0);

    // Nothing listens at the content address any more.
    fs::remove(dir + "/r.json");
    // port() keeps its number after Stop, so this is the address that answered before. With the
    // same data folder, the song can now come only from what the first run kept. The old report
    // was removed so that it cannot be taken for this run's.
    ASSERT_EQ(Zarvello({"--autoplay", "--report", dir + "/r.json", "--set",
                        "content.baseUrl=http://127.0.0.1:" + std::to_string(server.port()) + "/"}),
              0);
    ExpectEveryNoteHit(Report());
}

// Online songs have chords of taps and holds too (zar: four of its ten holds within 50 ms of
// another note): the bot, striking every note of a chord in the same frame, hits every note.
TEST_F(OnlineSongCli, TheBotHitsEveryNoteOfEveryOnlineSong) {
    ContentServer server;
    ASSERT_GT(server.port(), 0) << server.err();
    const auto catalogue = nlohmann::json::parse(ReadText(
        std::string(ZARVELLO_SOURCE_DIR) + "/assets/Resources/Databases/LevelsDatabase.json"));
    int played = 0;
    for (size_t i = 0; i < catalogue["levels"].size(); ++i) {
        if (!catalogue["levels"][i]["online"].get<bool>()) continue;
        SCOPED_TRACE(catalogue["levels"][i]["slug"].get<std::string>());
        // Zarvello() reads this member, so setting it chooses the song for the run below.
        song = static_cast<int>(i);
        fs::remove(dir + "/r.json");
        ASSERT_EQ(Zarvello({"--autoplay", "--report", dir + "/r.json", "--set",
                            "content.baseUrl=" + server.base()}),
                  0);
        const nlohmann::json r = Report();
        ExpectEveryNoteHit(r);
        // Hits equal to the notes judged would also hold for a song cut short; comparing with the
        // song's full count rules that out.
        EXPECT_EQ(r["score"]["totalHits"], r["song"]["count"]);
        ++played;
    }
    // The loop skips songs that are not online, so this makes sure it did play some.
    EXPECT_GE(played, 2);
    EXPECT_EQ(server.Stop(), 0);
}

// A data folder given relative to where the game is started, with a space and what reads as an
// escape in an address ("%41" for "A"): the kept song still plays with the server gone.
TEST_F(OnlineSongCli, PlaysFromTheCacheOfARelativeDataFolderWithSpacesAndPercents) {
    const fs::path startedIn = fs::current_path();
    // The game inherits the current folder, so the relative data folder is created inside dir.
    // Decoding the name as an address would turn "%41" into "A" and lead to another folder, "zar A
    // vello".
    fs::current_path(dir);
    const std::string relative = "my games/zar %41 vello";
    ContentServer server;
    ASSERT_GT(server.port(), 0) << server.err();
    ASSERT_EQ(Zarvello({"--autoplay", "--set", "content.baseUrl=" + server.base()}, relative), 0);
    EXPECT_TRUE(fs::exists(dir + "/" + relative + "/Downloads/Audio/" + slug + ".mp3"));
    EXPECT_EQ(server.Stop(), 0);

    ASSERT_EQ(Zarvello({"--autoplay", "--seconds", "600", "--report", dir + "/r.json", "--set",
                        "content.baseUrl=http://127.0.0.1:" + std::to_string(server.port()) + "/"},
                       relative),
              0);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(startedIn);
    ExpectEveryNoteHit(Report());
}

// The browser page carries no song's audio in its first download: a song of the catalogue whose
// audio the build lacks comes from the content server like an online one, and is kept.
TEST_F(OnlineSongCli, ASongTheBuildDoesNotCarryComesFromTheServer) {
    const std::string assets = std::string(ZARVELLO_SOURCE_DIR) + "/assets";
    const auto catalogue =
        nlohmann::json::parse(ReadText(assets + "/Resources/Databases/LevelsDatabase.json"));
    int shipped = -1;
    for (size_t i = 0; i < catalogue["levels"].size() && shipped < 0; ++i)
        if (!catalogue["levels"][i]["online"].get<bool>()) shipped = static_cast<int>(i);
    ASSERT_GE(shipped, 0);
    const std::string shippedSlug = catalogue["levels"][shipped]["slug"];
    // The build: the assets without that song's audio and chart; the server: just that song.
    fs::copy(assets, dir + "/assets", fs::copy_options::recursive);
    fs::remove(dir + "/assets/Resources/Audio/" + shippedSlug + ".mp3");
    fs::remove(dir + "/assets/Resources/Levels/" + shippedSlug + ".json");
    fs::create_directories(dir + "/served/songs/audio");
    fs::create_directories(dir + "/served/songs/midi");
    fs::copy(assets + "/Resources/Audio/" + shippedSlug + ".mp3", dir + "/served/songs/audio/");
    fs::copy(assets + "/Resources/Levels/" + shippedSlug + ".json", dir + "/served/songs/midi/");
    engine::testing::BackgroundChild server(ZARVELLO_AUTHOR_EXE,
                                            {"serve-content", dir + "/served", "--port", "0"});
    const std::string said = server.FirstLine(5);
    const auto at = said.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << server.err();
    const std::string base = said.substr(at);

    const auto game = engine::testing::RunChild(
        ZARVELLO_EXE,
        {"--headless", "--scene", "GameScene", "--song", std::to_string(shipped), "--data-dir",
         dir + "/data", "--cache-dir", dir + "/cache", "--autoplay", "--report", dir + "/r.json",
         "--set", "content.baseUrl=" + base},
        60, {{"ZARVELLO_ASSETS", dir + "/assets"}});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    const nlohmann::json r = Report();
    EXPECT_EQ(r["song"]["slug"], shippedSlug);
    EXPECT_TRUE(r["ended"].get<bool>());
    EXPECT_GT(r["song"]["count"].get<int>(), 0);
    EXPECT_EQ(r["score"]["totalHits"], r["song"]["count"]);
    EXPECT_TRUE(ReadText(dir + "/data/Downloads/Audio/" + shippedSlug + ".mp3") ==
                ReadText(assets + "/Resources/Audio/" + shippedSlug + ".mp3"));
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(OnlineSongCli, ScreenshotOfTheLoadingPanelOnASlowServer) {
    // The limited rate keeps the download unfinished when the picture is taken, so the loading
    // panel is still up.
    ContentServer server({"--rate", "300"});
    ASSERT_GT(server.port(), 0);
    const std::string shot = dir + "/loading.png";
    ASSERT_EQ(
        Zarvello({"--screenshot", shot, "--at", "1", "--set", "content.baseUrl=" + server.base()}),
        0);
    // These eight bytes are the signature that every PNG file starts with.
    EXPECT_EQ(ReadText(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(fs::exists(dir + "/data/Downloads/Audio/" + slug + ".mp3"));  // still on its way
}

TEST_F(OnlineSongCli, ServeContentServesTheFolderAndNothingOutsideIt) {
    ContentServer server;
    ASSERT_GT(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    auto audio = client.Get("/songs/audio/" + slug + ".mp3");
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->status, 200);
    EXPECT_EQ(audio->get_header_value("Content-Type"), "audio/mpeg");
    EXPECT_TRUE(audio->body == ReadText(kServed + "/songs/audio/" + slug + ".mp3"));
    // The paths climb out plainly, from a subfolder, with the dots percent-encoded, and with
    // backslashes. The last would stay within the served folder if backslashes were separators,
    // yet it is refused too. The answer is 403, apart from the 404 for a file that is merely
    // absent.
    for (const char* path : {"/../README.md", "/songs/../../README.md",
                             "/songs/%2e%2e/%2e%2e/README.md", "/songs\\..\\x"}) {
        auto res = client.Get(path);
        // The result is empty when no answer came at all, so it is tested before its status is
        // read.
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 403) << path;
    }
    auto missing = client.Get("/songs/audio/none.mp3");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);

    // A second server on the same port says so rather than sharing the port with the first.
    const engine::testing::ChildRun second = engine::testing::RunChild(
        ZARVELLO_AUTHOR_EXE, {"serve-content", kServed, "--port", std::to_string(server.port())},
        5);
    // The first server must still be running here, as it is what holds the port.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::to_string(server.port())),
              std::string::npos)
        << second.err;
    EXPECT_EQ(server.Stop(), 0);

    using engine::testing::RunChild;
    // Exit code 2 means the command line is wrong, as with a port left out or not a number. Code 1
    // means it was understood but could not be carried out, as with the taken port above or the
    // missing folder below.
    EXPECT_EQ(RunChild(ZARVELLO_AUTHOR_EXE, {"serve-content", kServed}).exitCode, 2);  // no --port
    EXPECT_EQ(RunChild(ZARVELLO_AUTHOR_EXE, {"serve-content", kServed, "--port", "http"}).exitCode,
              2);
    EXPECT_EQ(
        RunChild(ZARVELLO_AUTHOR_EXE, {"serve-content", dir + "/none", "--port", "0"}).exitCode, 1);
}

}  // namespace
