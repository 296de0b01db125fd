// The author tool's servers as a phone on the network meets them, spoken to byte by byte over a
// plain socket: what a browser keeps (ETag, 304, cache lifetimes), precompressed answers, and
// clients that trickle, flood or hang on, while everyone else is still answered.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/child_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The stream is a temporary, so the file is flushed and closed before the call returns, and a
// server asked straight afterwards finds the bytes. An existing file is replaced whole, which the
// changed-tag check below relies on.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

int Connect(int port) {
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock);
        return -1;
    }
    return sock;
}

// All the server says until it closes the connection or `seconds` pass.
std::string ReadAll(int sock, double seconds) {
    std::string got;
    // The deadline is fixed once, so a server that sends a little at a time cannot stretch the
    // wait.
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{sock, POLLIN, 0};
        // The check on left comes first because poll takes a negative timeout as a wait without
        // end.
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char chunk[65536];
        const ssize_t n = recv(sock, chunk, sizeof chunk, 0);
        // 0 is the server's orderly close and a negative value an error such as a reset; either
        // way what arrived before is still returned.
        if (n <= 0) break;
        got.append(chunk, static_cast<size_t>(n));
    }
    return got;
}

struct Answer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

// Leaves the status at 0 when the head is incomplete, so a missing or cut-off answer matches no
// expected code. The body is all that follows the blank line, taken as sent, with no chunked
// decoding.
Answer Parse(const std::string& raw) {
    Answer a;
    const size_t end = raw.find("\r\n\r\n");
    if (raw.size() < 12 || end == std::string::npos) return a;
    // In "HTTP/1.1 304" the version and a space fill positions 0 to 8, so the code sits at 9 to
    // 11; hence the minimum of 12 bytes above.
    a.status = std::stoi(raw.substr(9, 3));
    size_t at = raw.find("\r\n") + 2;
    // end points at the line break closing the last header, so that line's eol equals end and at
    // becomes end + 2, which stops the loop before the blank line.
    while (at < end) {
        const size_t eol = raw.find("\r\n", at);
        const std::string line = raw.substr(at, eol - at);
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        a.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        at = eol + 2;
    }
    a.body = raw.substr(end + 4);
    return a;
}

// One request with the given extra header lines, on a connection of its own.
Answer Exchange(int port, const std::string& method, const std::string& path,
                const std::string& headers = "", double seconds = 5) {
    const int sock = Connect(port);
    if (sock < 0) return {};
    // headers must be whole lines, each ending in \r\n, since they are pasted in as they are.
    // Connection: close has the server hang up after its answer, which lets ReadAll return then
    // instead of waiting out its seconds.
    const std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                                "Connection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // would end the whole test program.
    send(sock, request.data(), request.size(), MSG_NOSIGNAL);
    Answer a = Parse(ReadAll(sock, seconds));
    close(sock);
    return a;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The line reads like "VmRSS:   5120 kB": the label is 6 characters, and stol skips the blanks
    // and stops before the unit.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return -1;
}

int PortOf(engine::testing::BackgroundChild& server) {
    const std::string said = server.FirstLine(5);
    const auto at = said.find("http://");
    if (at == std::string::npos) return -1;
    return std::stoi(said.substr(said.find(':', at + 7) + 1));
}

class ServeContentCaching : public ::testing::Test {
  protected:
    void SetUp() override {
        Write(web / "index.html", "<!doctype html><title>zarvello</title>");
        Write(web / kModule, std::string(4096, 'w'));
        // The copies hold plain words and not compressed data, so the body of an answer shows
        // which of the three files was sent.
        Write(web / (std::string(kModule) + ".br"), "brotli bytes");
        Write(web / (std::string(kModule) + ".gz"), "gzip bytes");
        Write(content / "songs" / "midi" / "zar.json", "{\"notes\":[]}");
    }
    static constexpr const char* kModule = "zarvello.0123456789abcdef.wasm";
    // temp has to stay above web and content: members are initialised in the order of declaration,
    // and both paths are built from it.
    engine::testing::TempFolder temp{"zarvello-serve-cache"};
    const fs::path web = fs::path(temp.path()) / "web";
    const fs::path content = fs::path(temp.path()) / "content";
};

TEST_F(ServeContentCaching, AnswersWithTagsLifetimesAndTheCodingTheClientTakes) {
    engine::testing::BackgroundChild server(
        ZARVELLO_AUTHOR_EXE,
        {"serve-content", content.string(), "--web", web.string(), "--port", "0"});
    const int port = PortOf(server);
    ASSERT_GT(port, 0) << server.err();
    const std::string module = std::string("/") + kModule;

    struct Case {
        const char* what;
        std::string path, headers;
        int status;
        const char* encoding;  // "" for none
        const char* cacheControl;
        std::string body;
    };
    // The cases keep bare pointers into this string, so it has to outlive them unchanged.
    const std::string immutable = "public, max-age=31536000, immutable";
    const Case cases[] = {
        {"brotli first", module, "Accept-Encoding: gzip, deflate, br\r\n", 200, "br",
         immutable.c_str(), "brotli bytes"},
        {"gzip when brotli is not taken", module, "Accept-Encoding: gzip, deflate\r\n", 200, "gzip",
         immutable.c_str(), "gzip bytes"},
        {"a coding refused with q=0", module, "Accept-Encoding: br;q=0, gzip\r\n", 200, "gzip",
         immutable.c_str(), "gzip bytes"},
        {"any coding", module, "Accept-Encoding: *\r\n", 200, "br", immutable.c_str(),
         "brotli bytes"},
        {"no coding taken", module, "", 200, "", immutable.c_str(), std::string(4096, 'w')},
        {"a name without a hash is asked about again", "/index.html",
         "Accept-Encoding: br, gzip\r\n", 200, "", "no-cache",
         "<!doctype html><title>zarvello</title>"},
        {"a song", "/songs/midi/zar.json", "", 200, "", "no-cache", "{\"notes\":[]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = Exchange(port, "GET", c.path, c.headers);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.header("content-encoding"), c.encoding);
        EXPECT_EQ(a.header("cache-control"), c.cacheControl);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.header("content-length"), std::to_string(c.body.size()));
        EXPECT_FALSE(a.header("last-modified").empty());
        const std::string etag = a.header("etag");
        ASSERT_FALSE(etag.empty());
        // A file with compressed copies tells caches that its answer depends on the coding.
        EXPECT_EQ(a.header("vary"), c.path == module ? "Accept-Encoding" : "");

        // Asked again with what the browser kept: nothing is sent twice.
        const Answer again =
            Exchange(port, "GET", c.path, c.headers + "If-None-Match: " + etag + "\r\n");
        EXPECT_EQ(again.status, 304);
        EXPECT_EQ(again.body, "");
        EXPECT_EQ(again.header("etag"), etag);
        // If-None-Match takes a list and compares weakly, so the second entry matches although W/
        // marks it as weak. The tag arrives with its quotes, so it is pasted in bare.
        const Answer weak = Exchange(port, "GET", c.path,
                                     c.headers + "If-None-Match: \"other\", W/" + etag + "\r\n");
        EXPECT_EQ(weak.status, 304);
        const Answer stale =
            Exchange(port, "GET", c.path, c.headers + "If-None-Match: \"other\"\r\n");
        EXPECT_EQ(stale.status, 200);
        EXPECT_EQ(stale.body, c.body);
    }

    // The time of the file, when the client keeps no tag.
    const Answer later = Exchange(port, "GET", "/index.html",
                                  "If-Modified-Since: Fri, 01 Jan 2100 00:00:00 GMT\r\n");
    EXPECT_EQ(later.status, 304);
    const Answer earlier = Exchange(port, "GET", "/index.html",
                                    "If-Modified-Since: Thu, 01 Jan 1970 00:00:00 GMT\r\n");
    EXPECT_EQ(earlier.status, 200);
    // A changed file has a new tag.
    const std::string before = Exchange(port, "GET", "/index.html").header("etag");
    Write(web / "index.html", "<!doctype html><title>zarvello 2</title>");
    const Answer changed =
        Exchange(port, "GET", "/index.html", "If-None-Match: " + before + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.header("etag"), before);
    // HEAD: the same headers, no body.
    const Answer head = Exchange(port, "HEAD", module, "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), "10");
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(server.Stop(), 0);
}

// What the servers do with clients that do not behave, while a well-behaved one asks for a file.
class ServerUnderLoad : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        Write(content / "songs" / "midi" / "zar.json", "{\"notes\":[]}");
        const std::string command = GetParam();
        // Only serve-content gets a request deadline of its own, 2 s; serve-graph runs with its
        // default, and the trickling test has to allow for both.
        std::vector<std::string> args =
            command == "serve-content" ? std::vector<std::string>{"serve-content",
                                                                  content.string(),
                                                                  "--port",
                                                                  "0",
                                                                  "--request-seconds",
                                                                  "2"}
                                       : std::vector<std::string>{"serve-graph", "--port", "0"};
        server.emplace(ZARVELLO_AUTHOR_EXE, args);
        port = PortOf(*server);
        ASSERT_GT(port, 0) << server->err();
        path = command == "serve-content" ? "/songs/midi/zar.json" : "/880123456789012/activities";
    }
    // Runs even when an assertion in SetUp failed, so a server that started but named no port is
    // still stopped; the check covers one that was never created.
    void TearDown() override {
        if (server) {
            EXPECT_EQ(server->Stop(), 0);
        }
    }

    // How long a well-behaved client waits for its answer, in seconds; its status in `status`.
    double Timed(int& status) {
        const auto started = Clock::now();
        status = Exchange(port, "GET", path, "", 5).status;
        return std::chrono::duration<double>(Clock::now() - started).count();
    }

    // Members are destroyed in reverse order, so the server goes before the folder it serves from.
    engine::testing::TempFolder temp{"zarvello-serve-load"};
    const fs::path content = fs::path(temp.path()) / "content";
    std::optional<engine::testing::BackgroundChild> server;
    int port = -1;
    std::string path;
};

TEST_P(ServerUnderLoad, SlowClientsAreCutOffAndOthersAnsweredMeanwhile) {
    // Twenty clients each sending a byte of a request every 100 ms, more than the machine's cores.
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) slow.push_back(Connect(port));
    // X-Slow is never ended by a line break, so the request stays incomplete for as long as bytes
    // are added to it.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    // All twenty sockets get the same byte, then comes a pause of 20 ms. For serve-content the
    // text is 52 bytes, about 1.04 s, so its 2 s deadline should not have passed when the
    // well-behaved client asks.
    for (size_t i = 0; i < request.size(); ++i) {
        for (int sock : slow) send(sock, &request[i], 1, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = 0;
    EXPECT_LT(Timed(status), 1.0);
    EXPECT_EQ(status, 200);
    // They go on trickling; each is answered 408 and closed at its request's deadline (2 s for
    // serve-content here, 10 s by default), however long the trickle would go on.
    const auto started = Clock::now();
    std::string said;
    while (Clock::now() - started < std::chrono::seconds(13) && said.empty()) {
        // MSG_DONTWAIT keeps a socket with a full send buffer from stalling the loop for the
        // others.
        for (int sock : slow) send(sock, "a", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        pollfd p{slow.front(), POLLIN, 0};
        if (poll(&p, 1, 100) > 0) said = ReadAll(slow.front(), 1);
    }
    EXPECT_EQ(Parse(said).status, 408) << said;
    // Even a 10 s deadline counted from started, plus the one second ReadAll may take, ends at 11
    // s.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 11.5);
    for (int sock : slow) close(sock);
    EXPECT_LT(Timed(status), 1.0);
}

TEST_P(ServerUnderLoad, HeaderFloodsAreRefusedWithMemoryBounded) {
    struct Case {
        const char* what;
        std::string head;
    };
    const std::string start = "GET " + path + " HTTP/1.1\r\nHost: x\r\n";
    // many adds only 900 bytes, so the number of headers is what it exceeds; oneLong has just two
    // headers, so there it is the size.
    std::string many = start, oneLong = start + "X-Long: " + std::string(20000, 'l') + "\r\n";
    for (int i = 0; i < 101; ++i) many += "X-" + std::to_string(i) + ": v\r\n";
    // Each X-Big line takes 7009 bytes, so six bring the head past 40000 while each stays far
    // below the 20000 of the case before: the sum is what counts here.
    std::string huge = start;
    while (huge.size() < 40000) huge += "X-Big: " + std::string(7000, 'b') + "\r\n";
    const Case cases[] = {{"101 headers", many + "\r\n"},
                          {"one header of 20000 bytes", oneLong + "\r\n"},
                          {"40 kB of headers", huge + "\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sock = Connect(port);
        send(sock, c.head.data(), c.head.size(), MSG_NOSIGNAL);
        EXPECT_EQ(Parse(ReadAll(sock, 5)).status, 431);
        close(sock);
    }
    // Under the limits, a request is answered.
    std::string fifty = start;
    for (int i = 0; i < 50; ++i) fifty += "X-" + std::to_string(i) + ": v\r\n";
    const int sock = Connect(port);
    // The added text is 21 bytes: 17 for "Connection: close" and 4 for the two line breaks. The
    // temporary string lives until send returns.
    send(sock, (fifty + "Connection: close\r\n\r\n").data(), fifty.size() + 21, MSG_NOSIGNAL);
    EXPECT_NE(Parse(ReadAll(sock, 5)).status, 431);
    close(sock);

    // Four clients at once sending 64 MB of headers each: refused at the limit, and the server's
    // memory stays where it was.
    const long before = ResidentKiB(server->pid());
    std::vector<std::thread> floods;
    for (int i = 0; i < 4; ++i)
        floods.emplace_back([&] {
            const int s = Connect(port);
            send(s, start.data(), start.size(), MSG_NOSIGNAL);
            const std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
            // 1038 lines of 1011 bytes make the block just over 1 MiB, so a client that is not cut
            // off sends about 64 MiB.
            std::string block;
            while (block.size() < 1 << 20) block += line;
            for (int mb = 0; mb < 64; ++mb)
                if (send(s, block.data(), block.size(), MSG_NOSIGNAL) <= 0) break;
            // The answer is a 431, unless the client's unread bytes reset the connection first.
            ReadAll(s, 2);
            close(s);
        });
    int status = 0;
    EXPECT_LT(Timed(status), 1.0);
    for (std::thread& t : floods) t.join();
    const long after = ResidentKiB(server->pid());
    // The four floods offer about 256 MiB together, so a server that stored even one of them whole
    // would exceed the 8 MiB allowed.
    EXPECT_LT(after - before, 8 * 1024) << before << " KiB before, " << after << " KiB after";
    EXPECT_LT(Timed(status), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerUnderLoad,
                         ::testing::Values("serve-content", "serve-graph"), [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphenated commands cannot serve as they are. The
                             // std::string makes == compare the text and not the pointers.
                             return std::string(info.param) == "serve-content" ? "Content"
                                                                               : "Graph";
                         });

TEST(ServeGraphLimits, RefusesABodyPastItsLimitAndOneWithoutALength) {
    engine::testing::BackgroundChild server(ZARVELLO_AUTHOR_EXE, {"serve-graph", "--port", "0"});
    const int port = PortOf(server);
    ASSERT_GT(port, 0) << server.err();
    // Only the header is sent, no body, so the refusal has to come from the announced length; a
    // server silently waiting for the bytes would leave the status at 0 after 5 s.
    EXPECT_EQ(Exchange(port, "POST", "/0/activities", "Content-Length: 10000000\r\n").status, 413);
    EXPECT_EQ(Exchange(port, "POST", "/0/activities", "Transfer-Encoding: chunked\r\n").status,
              411);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
