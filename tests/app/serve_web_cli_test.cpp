// `zarvello-author serve-content DIR --web BUILD` as a phone's browser meets it: the page, its
// script, WebAssembly module and packed assets with the types a browser insists on, the songs from
// the same origin, and nothing outside the two folders.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/child_process.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, since opening a stream does not. The unnamed stream closes at
// the end of its statement, so the bytes are on disk on return.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ServeWebCli : public ::testing::Test {
  protected:
    void SetUp() override {
        Write(web / "index.html", "<!doctype html><title>zarvello</title>");
        Write(web / "zarvello.js", "var Module = {};");
        // The length is given because the text starts with a zero byte; built from the pointer
        // alone, the string would be empty. The eight bytes are WebAssembly's magic number and
        // version 1.
        Write(web / "zarvello.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(web / "zarvello.data", std::string("\0\xff packed", 9));
        Write(content / "songs" / "midi" / "zar.json", "{\"notes\":[]}");
        // Lies beside the two served folders, as the target for the requests that try to climb
        // out.
        Write(root / "secret.txt", "not for the network");
        // This link's own path is inside the build folder, so a check of the path's text would let
        // it through; the server has to look at where it leads.
        fs::create_symlink(root / "secret.txt", web / "link.txt");
    }
    engine::testing::TempFolder temp{"zarvello-serve-web"};
    // A space and what reads as an escape in an address, in the folders' names.
    const fs::path root = temp.path();
    // Decoding the folder's name by mistake would turn "%41" into "A" and miss the folder.
    const fs::path web = root / "build web %41";
    const fs::path content = root / "content";
};

TEST_F(ServeWebCli, ServesTheBuildWithItsTypesBesideTheSongsAndNothingOutside) {
    // Port 0 lets the system pick a free port, so the real one must be read from the first line
    // the server prints.
    engine::testing::BackgroundChild server(
        ZARVELLO_AUTHOR_EXE,
        {"serve-content", content.string(), "--web", web.string(), "--port", "0"});
    const std::string said = server.FirstLine(5);
    const auto at = said.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << said << server.err();
    // The prefix searched for is 17 characters long: 7 for the scheme, 9 for the host and 1 for
    // the colon. The port follows, and stoi stops at the first character that is not a digit.
    httplib::Client client("127.0.0.1", std::stoi(said.substr(at + 17)));

    struct Case {
        const char* path;
        const char* type;
        fs::path file;
    };
    for (const Case& c : {
             Case{"/", "text/html; charset=utf-8", web / "index.html"},
             Case{"/index.html", "text/html; charset=utf-8", web / "index.html"},
             Case{"/zarvello.js", "text/javascript; charset=utf-8", web / "zarvello.js"},
             Case{"/zarvello.wasm", "application/wasm", web / "zarvello.wasm"},
             Case{"/zarvello.data", "application/octet-stream", web / "zarvello.data"},
             Case{"/songs/midi/zar.json", "application/json", content / "songs/midi/zar.json"},
         }) {
        SCOPED_TRACE(c.path);
        auto res = client.Get(c.path);
        // The result is empty when no answer came, so this must hold before it is dereferenced.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        // A page served elsewhere may still fetch the songs.
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
        std::ifstream in(c.file, std::ios::binary);
        // Compares whole bodies, including the zero and 0xff bytes of the packed file, which
        // handling as text could cut short or change.
        EXPECT_EQ(res->body, std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // Climbs out with plain dots, with encoded dots (%2e), with encoded slashes (%2f) and
    // backslashes (%5c), and through the link. Each must be refused with 403, and the body must
    // not hold the secret's text.
    for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/songs/../../secret.txt",
                             "/..%2fsecret.txt", "/songs/..%5c..%5csecret.txt", "/link.txt"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 403) << path;
        EXPECT_EQ(res->body.find("not for the network"), std::string::npos) << path;
    }
    // A name that stays inside the build folder but has no file gets 404, which keeps "not there"
    // apart from "not allowed".
    auto missing = client.Get("/zarvello.worker.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ServeWebCli, RefusesAMissingBuildFolderAndABadAddress) {
    using engine::testing::RunChild;
    // The fixture creates "build web %41" and no "build-web", so this well-formed command fails on
    // the folder with code 1. The host name further down is a bad option value and ends with code
    // 2.
    const auto missing = RunChild(
        ZARVELLO_AUTHOR_EXE,
        {"serve-content", content.string(), "--web", (root / "build-web").string(), "--port", "0"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("build-web is not a folder"), std::string::npos) << missing.err;
    const auto badHost = RunChild(ZARVELLO_AUTHOR_EXE, {"serve-content", content.string(), "--host",
                                                        "phone.local", "--port", "0"});
    EXPECT_EQ(badHost.exitCode, 2);
    EXPECT_NE(badHost.err.find("--host"), std::string::npos) << badHost.err;
}

}  // namespace
