// serve-content: a folder over plain HTTP on 127.0.0.1, the game's content server while
// developing (songs/audio/<slug>.mp3 and songs/midi/<slug>.json), and with --web the browser build
// of the game beside it, so that the page and its songs come from one origin. Real content and the
// real page are the same folders behind any static web server or CDN.
#include <arpa/inet.h>
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/author/command_table.h"
#include "app/author/loopback_server.h"
#include "app/author/options.h"
#include "app/author/serving_commands.h"
#include "engine/storage/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// A browser compiles a WebAssembly module while it streams in only when it comes as
// application/wasm; the packed assets (.data) and anything unknown go as plain bytes.
const char* ContentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".mp3") return "audio/mpeg";
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// The file a request path names inside `root` (already canonical), or nothing when the path
// would leave it: "..", a backslash or a NUL anywhere, or a link that points outside.
std::optional<fs::path> FileUnder(const fs::path& root, std::string_view requestPath) {
    if (requestPath.find('\\') != std::string_view::npos ||
        requestPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    fs::path relative;
    size_t start = 0;
    while (start <= requestPath.size()) {
        const size_t end = std::min(requestPath.find('/', start), requestPath.size());
        const std::string_view part = requestPath.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") relative /= std::string(part);
        start = end + 1;
    }
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(root / relative, ec);
    if (ec) return std::nullopt;
    const auto [rootEnd, realAt] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) return std::nullopt;
    return real;
}

// The file to answer with: a folder answers with its index.html, as web servers do, so the
// browser build opens at "/".
std::optional<fs::path> Served(const fs::path& root, std::string_view requestPath) {
    std::optional<fs::path> file = FileUnder(root, requestPath);
    std::error_code ec;
    if (file && fs::is_directory(*file, ec))
        file = FileUnder(root, std::string(requestPath) + "/index.html");
    return file;
}

// Bytes per second a throttled answer is sent at, in slices of a tenth of a second, so the game's
// loading panel can be watched as on a slow network.
void SendThrottled(httplib::Response& res, std::shared_ptr<const std::string> body,
                   const char* type, size_t bytesPerSecond) {
    const size_t slice = std::max<size_t>(1, bytesPerSecond / 10);
    res.set_content_provider(body->size(), type,
                             [body, slice](size_t offset, size_t, httplib::DataSink& sink) {
                                 const size_t n = std::min(slice, body->size() - offset);
                                 if (!sink.write(body->data() + offset, n)) return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                 return true;
                             });
}

bool ValidAddress(const std::string& host) {
    in_addr parsed{};
    return inet_pton(AF_INET, host.c_str(), &parsed) == 1;
}

bool ParsePositive(const std::string& text, long max, long& out) {
    try {
        size_t used = 0;
        out = std::stol(text, &used);
        return used == text.size() && out >= 0 && out <= max;
    } catch (...) {
        return false;
    }
}

int ServeContent(const std::vector<std::string>& args) {
    const char* const usage =
        "usage: zarvello-author serve-content DIR --port P [--rate KIB_PER_SECOND] [--web "
        "BUILD_DIR] [--host ADDRESS]\n";
    if (args.empty() || args[0].starts_with("--")) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    author::Options options;
    std::string error;
    if (!options.Parse({args.begin() + 1, args.end()}, {"port", "rate", "web", "host"}, &error) ||
        !options.Require({"port"}, &error)) {
        std::fprintf(stderr, "zarvello-author serve-content: %s\n%s", error.c_str(), usage);
        return 2;
    }
    long port = 0, rateKiB = 0;
    if (!ParsePositive(options.Get("port"), 65535, port)) {
        std::fprintf(
            stderr,
            "zarvello-author serve-content: --port must be a port number (0 picks a free one)\n");
        return 2;
    }
    if (options.Has("rate") &&
        (!ParsePositive(options.Get("rate"), 1L << 30, rateKiB) || rateKiB == 0)) {
        std::fprintf(
            stderr,
            "zarvello-author serve-content: --rate must be a whole number of KiB per second\n");
        return 2;
    }
    auto folder = [](const std::string& given) -> std::optional<fs::path> {
        std::error_code ec;
        fs::path real = fs::canonical(given, ec);
        if (ec || !fs::is_directory(real)) {
            std::fprintf(stderr, "zarvello-author serve-content: %s is not a folder\n",
                         given.c_str());
            return std::nullopt;
        }
        return real;
    };
    const std::optional<fs::path> content = folder(args[0]);
    if (!content) return 1;
    // The web build is looked in first, then the content: the two share no names (the page, its
    // script, module and packed assets; songs/ and the update documents).
    std::vector<fs::path> roots;
    if (options.Has("web")) {
        const std::optional<fs::path> web = folder(options.Get("web"));
        if (!web) return 1;
        roots.push_back(*web);
    }
    roots.push_back(*content);
    // Listening anywhere but on the loopback is asked for by name (a phone on the same network
    // opening the browser build): the address must be one of this machine's, given as numbers.
    const std::string host = options.Has("host") ? options.Get("host") : "127.0.0.1";
    if (!ValidAddress(host)) {
        std::fprintf(stderr,
                     "zarvello-author serve-content: --host must be an IPv4 address such as "
                     "127.0.0.1, 0.0.0.0 or this machine's address on the network\n");
        return 2;
    }

    // Ctrl-C and a plain kill stop the server cleanly: the signals wait for a thread of their own,
    // blocked here before the server starts its threads so that they inherit the mask.
    const sigset_t stopSignals = author::serving::BlockStopSignals();

    httplib::Server server;
    const size_t bytesPerSecond = static_cast<size_t>(rateKiB) * 1024;
    server.Get(".*", [&roots, bytesPerSecond](const httplib::Request& req, httplib::Response& res) {
        // Songs are public: a page served from elsewhere (another port, a CDN) may fetch them.
        res.set_header("Access-Control-Allow-Origin", "*");
        std::optional<fs::path> file;
        std::optional<std::string> body;
        for (const fs::path& root : roots) {
            file = Served(root, req.path);
            if (!file) {
                res.status = 403;
                res.set_content("outside the served folder\n", "text/plain");
                return;
            }
            std::error_code notThere;
            if (fs::is_regular_file(*file, notThere)) body = engine::ReadFile(file->string());
            if (body) break;
        }
        if (!body) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        if (bytesPerSecond > 0)
            SendThrottled(res, std::make_shared<const std::string>(std::move(*body)),
                          ContentType(*file), bytesPerSecond);
        else
            res.set_content(std::move(*body), ContentType(*file));
    });

    return author::serving::ServeOnLoopback(
        server, port, stopSignals, "serve-content",
        [&](int bound) {
            std::string served = content->string();
            if (roots.size() > 1) served = roots.front().string() + " and " + served;
            return "serving " + served + " on http://" + host + ":" + std::to_string(bound) + "/";
        },
        host);
}

}  // namespace

ZV_AUTHOR_COMMAND(author::serving::kServeContent.name, author::serving::kServeContent.usage,
                  author::serving::kServeContent.summary, ServeContent);
