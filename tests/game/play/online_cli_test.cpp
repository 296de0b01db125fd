// The executables together, as a developer runs them: `zarvello-author serve-content` serving
// content/server on 127.0.0.1, and `zarvello --headless --autoplay` playing an online song from it,
// then from the device cache with the server gone.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kServed = std::string(ZARVELLO_SOURCE_DIR) + "/content/server";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A child process with its standard output and error in files.
class Child {
  public:
    Child(const std::string& exe, std::vector<std::string> args, const std::string& outFile) {
        pid_ = fork();
        if (pid_ == 0) {
            if (!freopen(outFile.c_str(), "w", stdout) ||
                !freopen((outFile + ".err").c_str(), "w", stderr))
                _exit(127);
            std::vector<char*> argv{const_cast<char*>(exe.c_str())};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The exit code, or -1 if it had to be killed after `limit`.
    int Wait(std::chrono::seconds limit = 60s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(5ms);
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Stop() {
        kill(pid_, SIGTERM);
        return Wait(10s);
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// The content server on a free port, ready once it has said where it listens.
class ContentServer {
  public:
    ContentServer(const std::string& outFile, std::vector<std::string> extra = {}) : out_(outFile) {
        std::vector<std::string> args{"serve-content", kServed, "--port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        child_.emplace(ZARVELLO_AUTHOR_EXE, args, outFile);
        for (int i = 0; i < 1000 && port_ == 0; ++i) {
            const std::string said = ReadText(out_);
            const auto at = said.find("http://127.0.0.1:");
            if (at != std::string::npos && said.find("/\n", at) != std::string::npos)
                port_ = std::stoi(said.substr(at + 17));
            else
                std::this_thread::sleep_for(5ms);
        }
    }
    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Stop() { return child_->Stop(); }

  private:
    std::string out_;
    std::optional<Child> child_;
    int port_ = 0;
};

class OnlineSongCli : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zarvello-online-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        dir = pattern;
        // The first online song of the shipped catalogue.
        const auto catalogue = nlohmann::json::parse(ReadText(
            std::string(ZARVELLO_SOURCE_DIR) + "/assets/Resources/Databases/LevelsDatabase.json"));
        for (size_t i = 0; i < catalogue["levels"].size() && song < 0; ++i)
            if (catalogue["levels"][i]["online"].get<bool>()) {
                song = static_cast<int>(i);
                slug = catalogue["levels"][i]["slug"].get<std::string>();
            }
        ASSERT_GE(song, 0);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    int Zarvello(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {"--headless", "--scene", "GameScene", "--song", std::to_string(song),
                     "--data-dir", dir + "/data", "--cache-dir", dir + "/cache"});
        Child game(ZARVELLO_EXE, args, dir + "/game.out");
        const int code = game.Wait();
        if (code != 0) ADD_FAILURE() << ReadText(dir + "/game.out.err");
        return code;
    }
    nlohmann::json Report() { return nlohmann::json::parse(ReadText(dir + "/r.json")); }
    static void ExpectEveryNoteHit(const nlohmann::json& r) {
        EXPECT_TRUE(r["ended"].get<bool>());
        EXPECT_FALSE(r["lost"].get<bool>());
        EXPECT_EQ(r["score"]["totalMiss"], 0);
        EXPECT_GT(r["score"]["totalHits"].get<int>(), 50);
        EXPECT_EQ(r["score"]["totalHits"], r["score"]["notesIndex"]);
    }

    std::string dir, slug;
    int song = -1;
};

TEST_F(OnlineSongCli, PlaysFromTheServerThenFromTheCache) {
    ContentServer server(dir + "/server.out");
    ASSERT_GT(server.port(), 0) << ReadText(dir + "/server.out.err");
    ASSERT_EQ(Zarvello({"--autoplay", "--report", dir + "/r.json", "--set",
                        "content.baseUrl=" + server.base()}),
              0);
    ExpectEveryNoteHit(Report());
    EXPECT_EQ(Report()["song"]["slug"], slug);
    EXPECT_TRUE(ReadText(dir + "/data/Downloads/Audio/" + slug + ".mp3") ==
                ReadText(kServed + "/songs/audio/" + slug + ".mp3"));
    EXPECT_EQ(ReadText(dir + "/data/Downloads/Midi/" + slug + ".json"),
              ReadText(kServed + "/songs/midi/" + slug + ".json"));
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir + "/data/ProgressData.json"))["downloaded"],
              nlohmann::json::array({2}));
    EXPECT_EQ(server.Stop(), 0);

    // Nothing listens at the content address any more.
    fs::remove(dir + "/r.json");
    ASSERT_EQ(Zarvello({"--autoplay", "--report", dir + "/r.json", "--set",
                        "content.baseUrl=http://127.0.0.1:" + std::to_string(server.port()) + "/"}),
              0);
    ExpectEveryNoteHit(Report());
}

TEST_F(OnlineSongCli, ScreenshotOfTheLoadingPanelOnASlowServer) {
    ContentServer server(dir + "/server.out", {"--rate", "300"});
    ASSERT_GT(server.port(), 0);
    const std::string shot = dir + "/loading.png";
    ASSERT_EQ(
        Zarvello({"--screenshot", shot, "--at", "1", "--set", "content.baseUrl=" + server.base()}),
        0);
    EXPECT_EQ(ReadText(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(fs::exists(dir + "/data/Downloads/Audio/" + slug + ".mp3"));  // still on its way
}

TEST_F(OnlineSongCli, ServeContentServesTheFolderAndNothingOutsideIt) {
    ContentServer server(dir + "/server.out");
    ASSERT_GT(server.port(), 0);
    httplib::Client client("127.0.0.1", server.port());
    auto audio = client.Get("/songs/audio/" + slug + ".mp3");
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->status, 200);
    EXPECT_EQ(audio->get_header_value("Content-Type"), "audio/mpeg");
    EXPECT_TRUE(audio->body == ReadText(kServed + "/songs/audio/" + slug + ".mp3"));
    for (const char* path : {"/../README.md", "/songs/../../README.md",
                             "/songs/%2e%2e/%2e%2e/README.md", "/songs\\..\\x"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 403) << path;
    }
    auto missing = client.Get("/songs/audio/none.mp3");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(server.Stop(), 0);

    const std::string out = dir + "/usage.out";
    EXPECT_EQ(Child(ZARVELLO_AUTHOR_EXE, {"serve-content", kServed}, out).Wait(), 2);  // no --port
    EXPECT_EQ(Child(ZARVELLO_AUTHOR_EXE, {"serve-content", kServed, "--port", "http"}, out).Wait(),
              2);
    EXPECT_EQ(
        Child(ZARVELLO_AUTHOR_EXE, {"serve-content", dir + "/none", "--port", "0"}, out).Wait(), 1);
}

}  // namespace
