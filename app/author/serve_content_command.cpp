// serve-content: a folder over plain HTTP on 127.0.0.1, the game's content server while
// developing (songs/audio/<slug>.mp3 and songs/midi/<slug>.json), and with --web the browser build
// of the game beside it, so that the page and its songs come from one origin. Real content and the
// real page are the same folders behind any static web server or CDN.
#include <arpa/inet.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/author/command_table.h"
#include "app/author/http_server.h"
#include "app/author/loopback_server.h"
#include "app/author/options.h"
#include "app/author/serving_commands.h"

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
    if (ext == ".webmanifest") return "application/manifest+json";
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

// A name with a content hash in it ("zarvello.3f9a1c2e5b7d9f01.wasm": a part between two dots of at
// least eight hex digits) never changes what it holds, so a browser may keep it for good.
bool IsHashedName(const std::string& name) {
    size_t start = name.find('.');
    while (start != std::string::npos) {
        const size_t end = name.find('.', start + 1);
        if (end == std::string::npos) return false;
        const std::string_view part = std::string_view(name).substr(start + 1, end - start - 1);
        if (part.size() >= 8 && std::all_of(part.begin(), part.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
            }))
            return true;
        start = end;
    }
    return false;
}

// Whether an Accept-Encoding header takes `coding` ("br", "gzip"): named, or "*", with a q above 0.
bool Accepts(const std::string& header, std::string_view coding) {
    bool star = false;
    size_t start = 0;
    while (start < header.size()) {
        const size_t end = std::min(header.find(',', start), header.size());
        std::string item = header.substr(start, end - start);
        start = end + 1;
        std::erase_if(item, [](char c) { return c == ' ' || c == '\t'; });
        const size_t semicolon = item.find(';');
        const std::string name = item.substr(0, semicolon);
        bool wanted = true;
        if (semicolon != std::string::npos && item.compare(semicolon + 1, 2, "q=") == 0) {
            const std::string q = item.substr(semicolon + 3);
            wanted = !q.empty() && std::strtod(q.c_str(), nullptr) > 0;
        }
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == coding) return wanted;
        if (lower == "*") star = wanted;
    }
    return star;
}

std::string HttpDate(time_t t) {
    tm parts{};
    gmtime_r(&t, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

std::optional<time_t> ParseHttpDate(const std::string& text) {
    tm parts{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    if (!end || *end != '\0') return std::nullopt;
    return timegm(&parts);
}

// Whether an If-None-Match list names `etag` (weakly compared, as the header asks) or is "*".
bool NamesTag(const std::string& list, const std::string& etag) {
    size_t start = 0;
    while (start < list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        std::string item = list.substr(start, end - start);
        start = end + 1;
        std::erase_if(item, [](char c) { return c == ' ' || c == '\t'; });
        if (item.starts_with("W/")) item.erase(0, 2);
        if (item == "*" || item == etag) return true;
    }
    return false;
}

// The file that answers a request for `file`: its precompressed copy (.br, else .gz, made beside it
// when the page is built) when the client takes that coding, else the file itself.
struct Representation {
    fs::path path;
    const char* encoding = nullptr;  // the Content-Encoding, or none
    bool hasCompressed = false;      // the answer varies with Accept-Encoding
};

Representation Choose(const fs::path& file, const std::string& acceptEncoding) {
    Representation chosen{file};
    for (const auto& [suffix, coding] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
        fs::path compressed = file;
        compressed += suffix;
        std::error_code ec;
        if (!fs::is_regular_file(compressed, ec)) continue;
        chosen.hasCompressed = true;
        if (!chosen.encoding && Accepts(acceptEncoding, coding)) {
            chosen.path = compressed;
            chosen.encoding = coding;
        }
    }
    return chosen;
}

// A file's bytes streamed from the disk in pieces, so an answer takes no more memory than a piece
// whatever the file's size; with a rate, a tenth of a second's worth at a time, so the game's
// loading panel can be watched as on a slow network.
void SendFile(httplib::Response& res, std::shared_ptr<std::ifstream> in, size_t size,
              const char* type, size_t bytesPerSecond) {
    const size_t piece = bytesPerSecond > 0 ? std::max<size_t>(1, bytesPerSecond / 10) : 64 * 1024;
    res.set_content_provider(
        size, type,
        [in, piece, bytesPerSecond](size_t offset, size_t length, httplib::DataSink& sink) {
            std::vector<char> bytes(std::min(piece, length));
            in->seekg(static_cast<std::streamoff>(offset));
            if (!in->read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
            if (!sink.write(bytes.data(), bytes.size())) return false;
            if (bytesPerSecond > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
        "BUILD_DIR] [--host ADDRESS] [--request-seconds S]\n";
    if (args.empty() || args[0].starts_with("--")) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    author::Options options;
    std::string error;
    if (!options.Parse({args.begin() + 1, args.end()},
                       {"port", "rate", "web", "host", "request-seconds"}, &error) ||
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
    author::serving::HttpLimits limits;
    if (options.Has("request-seconds")) {
        long seconds = 0;
        if (!ParsePositive(options.Get("request-seconds"), 3600, seconds) || seconds == 0) {
            std::fprintf(stderr,
                         "zarvello-author serve-content: --request-seconds must be a whole number "
                         "of seconds from 1 to 3600\n");
            return 2;
        }
        limits.requestSeconds = static_cast<double>(seconds);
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
    // The web build is looked in first, then the content: the build's songs are the ones that come
    // with the game, the content's the online ones.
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

    author::serving::HttpServer server(limits);
    const size_t bytesPerSecond = static_cast<size_t>(rateKiB) * 1024;
    server.Get(".*", [&roots, bytesPerSecond](const httplib::Request& req, httplib::Response& res) {
        // Songs are public: a page served from elsewhere (another port, a CDN) may fetch them.
        res.set_header("Access-Control-Allow-Origin", "*");
        std::optional<fs::path> file;
        bool found = false;
        for (const fs::path& root : roots) {
            file = Served(root, req.path);
            if (!file) {
                res.status = 403;
                res.set_content("outside the served folder\n", "text/plain");
                return;
            }
            std::error_code notThere;
            if ((found = fs::is_regular_file(*file, notThere))) break;
        }
        if (!found) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const Representation sent = Choose(*file, req.get_header_value("Accept-Encoding"));
        struct stat info {};
        auto in = std::make_shared<std::ifstream>(sent.path, std::ios::binary);
        if (!*in || stat(sent.path.c_str(), &info) != 0) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        // The tag changes with the file's size or time, as a web server's does; each coding of a
        // file has a tag of its own.
        char tag[80];
        std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"",
                      static_cast<unsigned long long>(info.st_size),
                      static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ULL +
                          static_cast<unsigned long long>(info.st_mtim.tv_nsec),
                      sent.encoding ? "-" : "", sent.encoding ? sent.encoding : "");
        const std::string etag = tag;
        res.set_header("ETag", etag);
        res.set_header("Last-Modified", HttpDate(info.st_mtim.tv_sec));
        // Everything else is asked about again at each use, and answered with a 304 when unchanged.
        res.set_header("Cache-Control", IsHashedName(file->filename().string())
                                            ? "public, max-age=31536000, immutable"
                                            : "no-cache");
        if (sent.hasCompressed) res.set_header("Vary", "Accept-Encoding");
        if (sent.encoding) res.set_header("Content-Encoding", sent.encoding);
        bool unchanged = false;
        if (req.has_header("If-None-Match")) {
            unchanged = NamesTag(req.get_header_value("If-None-Match"), etag);
        } else if (req.has_header("If-Modified-Since")) {
            const auto since = ParseHttpDate(req.get_header_value("If-Modified-Since"));
            unchanged = since && info.st_mtim.tv_sec <= *since;
        }
        if (unchanged) {
            res.status = 304;
            return;
        }
        SendFile(res, std::move(in), static_cast<size_t>(info.st_size), ContentType(*file),
                 bytesPerSecond);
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
