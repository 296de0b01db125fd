// serve-graph: a small social-network service on 127.0.0.1 for developing and testing the game's
// sign-in: it grants an access token to the game's app id, answers the Graph paths the game asks
// for about one fixed player (first name, picture, friends who also play), takes link shares, and
// records the app events it receives. Tokens are checked on every Graph path and never printed;
// each lives as long as the expiry it is granted with, and is forgotten once that has passed.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/author/command_table.h"
#include "app/author/loopback_server.h"
#include "app/author/options.h"
#include "app/author/png_writer.h"
#include "app/author/serving_commands.h"

namespace {

using nlohmann::json;

constexpr size_t kMaxBody = 64 * 1024;  // bytes of one request
// The cap holds for events and shares separately; Keep() makes room by dropping the oldest entry.
constexpr size_t kMaxRecords = 1000;    // app events and shares kept
constexpr const char* kDefaultAppId = "880123456789012";
// Also the upper bound of --token-seconds.
constexpr long kDefaultTokenSeconds = 5184000;  // sixty days, as the real network grants

struct Friend {
    const char* id;
    const char* name;
};
const Friend kFriends[] = {
    {"100002", "سارة حسن"}, {"100003", "كريم عادل"}, {"100004", "منة الله سمير"}};
constexpr const char* kUserId = "100001";
constexpr const char* kFirstName = "نور";
constexpr const char* kName = "نور الشريف";

// The player's picture: a round face on a warm background, `side` pixels square.
std::string Picture(int side) {
    // Four bytes per pixel, so 65536 for a side of 128; the cast comes first so that the product
    // is computed in size_t rather than int.
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    const float c = side / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            // t runs from 0 at the top row to just under 1 at the bottom, so red falls from 255
            // towards 195 and green climbs from 120 towards 160, both within a byte.
            const float t = static_cast<float>(y) / side;
            p[0] = static_cast<uint8_t>(255 - 60 * t), p[1] = static_cast<uint8_t>(120 + 40 * t),
            p[2] = 90, p[3] = 255;
            const float hx = x - c, hy = y - side * 0.40f;  // the head
            // This centre lies below the bottom edge, so only the top of the circle shows. It
            // starts at 1.02 - 0.42 = 0.60 of the side, just where the head ends (0.40 + 0.20), so
            // the two shapes touch at any size.
            const float bx = x - c, by = y - side * 1.02f;  // the shoulders
            if (hx * hx + hy * hy < (side * 0.2f) * (side * 0.2f) ||
                bx * bx + by * by < (side * 0.42f) * (side * 0.42f)) {
                p[0] = 255, p[1] = 236, p[2] = 214;
            }
        }
    return author::EncodePng(side, side, rgba);
}

std::string NewToken() {
    static std::random_device device;
    static const char* const kHex = "0123456789abcdef";
    std::string token = "ZV";
    // Each digit carries four random bits, 160 in all; 16 divides the range of the device evenly,
    // so no digit is favoured.
    for (int i = 0; i < 40; ++i) token.push_back(kHex[device() % 16]);
    return token;
}

// Returns void so that a handler can answer and leave with one `return Error(...)`. The defaults
// describe a refused token; other failures pass a type and code of their own.
void Error(httplib::Response& res, int status, const std::string& message,
           const char* type = "OAuthException", int code = 190) {
    res.status = status;
    res.set_content(json{{"error", {{"message", message}, {"type", type}, {"code", code}}}}.dump(),
                    "application/json");
}

// Keeps tokens, events and shares in memory only, so a restart forgets them. Token() grants what
// Authorized() later looks up. Handlers run on the server's connection threads, which is why the
// shared state sits behind one mutex.
class GraphService {
    using Clock = std::chrono::steady_clock;

  public:
    GraphService(std::string appId, long tokenSeconds)
        : appId_(std::move(appId)), tokenLifetime_(tokenSeconds) {}

    // Call before the server listens. The handlers capture `this`, so the service must stay alive
    // and in place while requests are served. A pattern has to match the whole path, so "/me" does
    // not swallow "/me/picture".
    void Install(author::serving::HttpServer& server) {
        server.Post("/oauth/access_token", [this](const auto& req, auto& res) { Token(req, res); });
        server.Get("/me", [this](const auto& req, auto& res) {
            if (Authorized(req, res)) Me(req, res);
        });
        server.Get("/me/picture", [this](const auto& req, auto& res) {
            if (!Authorized(req, res)) return;
            int side = 128;
            // The picture is square, so one size is enough: width is read last and wins when both
            // are given (height=64 and width=200 draw 200).
            for (const char* key : {"height", "width"})
                if (req.has_param(key)) {
                    try {
                        // std::stoi throws on text that is no number and on one too big for an
                        // int; both end as a 400 naming the parameter.
                        side = std::stoi(req.get_param_value(key));
                    } catch (...) {
                        return Error(res, 400, std::string("Invalid ") + key,
                                     "GraphMethodException", 100);
                    }
                }
            // Checked before Picture() allocates, which bounds the pixel buffer to 512 * 512 * 4
            // bytes, one MiB.
            if (side < 16 || side > 512)
                return Error(res, 400, "Picture sizes go from 16 to 512", "GraphMethodException",
                             100);
            res.set_content(Picture(side), "image/png");
        });
        server.Get("/me/friends", [this](const auto& req, auto& res) {
            if (!Authorized(req, res)) return;
            json data = json::array();
            for (const Friend& f : kFriends) data.push_back({{"name", f.name}, {"id", f.id}});
            res.set_content(
                json{{"data", data}, {"summary", {{"total_count", data.size()}}}}.dump(),
                "application/json");
        });
        server.Post("/me/feed", [this](const auto& req, auto& res) {
            if (!Authorized(req, res)) return;
            if (!req.has_param("link"))
                return Error(res, 400, "A share needs a link", "GraphMethodException", 100);
            // Taken only after Authorized() has returned, since that locks the same non-recursive
            // mutex.
            std::lock_guard lock(mutex_);
            Keep(shares_,
                 {{"link", req.get_param_value("link")}, {"name", req.get_param_value("name")}});
            res.set_content(
                json{{"id", std::string(kUserId) + "_" + std::to_string(shares_.size())}}.dump(),
                "application/json");
        });
        server.Get("/me/feed", [this](const auto& req, auto& res) {
            if (!Authorized(req, res)) return;
            std::lock_guard lock(mutex_);
            res.set_content(json{{"data", shares_}}.dump(), "application/json");
        });
        // The path becomes a regular expression; ServeGraph() lets only digits into the id, so
        // nothing in it needs escaping.
        const std::string events = "/" + appId_ + "/activities";
        server.Post(events, [this](const auto& req, auto& res) {
            // With exceptions turned off, malformed JSON comes back as a discarded value, which
            // the next line refuses together with arrays and bare values.
            json body = json::parse(req.body, nullptr, false);
            if (body.is_discarded() || !body.is_object())
                return Error(res, 400, "An app event is a JSON object", "GraphMethodException",
                             100);
            std::lock_guard lock(mutex_);
            Keep(events_, std::move(body));
            res.set_content(R"({"success":true})", "application/json");
        });
        // What the game reported, for a developer (or a test) to look at.
        server.Get(events, [this](const auto&, auto& res) {
            std::lock_guard lock(mutex_);
            res.set_content(json{{"data", events_}}.dump(), "application/json");
        });
    }

  private:
    void Token(const httplib::Request& req, httplib::Response& res) {
        // A request without client_id yields an empty string here and is refused, as the
        // configured id is never empty.
        if (req.get_param_value("client_id") != appId_)
            return Error(res, 400, "Invalid client_id", "OAuthException", 101);
        const std::string token = NewToken();
        {
            std::lock_guard lock(mutex_);
            // Pruning at each grant as well keeps tokens that nobody uses again from piling up.
            DropExpired(Clock::now());
            // The clock is read with the mutex held, so grants enter the deque in order of expiry
            // even when two threads grant at once; DropExpired() depends on that order.
            const Clock::time_point expiry = Clock::now() + tokenLifetime_;
            tokens_[token] = expiry;
            grants_.push_back({expiry, token});
        }
        res.set_content(json{{"access_token", token},
                             {"token_type", "bearer"},
                             {"expires_in", tokenLifetime_.count()},
                             {"user_id", kUserId}}
                            .dump(),
                        "application/json");
    }

    // Builds the answer from the comma-separated `fields`. One unknown name turns the whole answer
    // into a 400, while empty parts, as in "id,,name", are skipped.
    void Me(const httplib::Request& req, httplib::Response& res) {
        std::string fields = req.has_param("fields") ? req.get_param_value("fields") : "id,name";
        json me = json::object();
        size_t start = 0;
        while (start <= fields.size()) {
            // The last part has no comma after it, so its end is clamped to the length. For
            // "id,first_name" the ends are 2 and 13; start then becomes 14, past the size of 13,
            // and the loop stops.
            const size_t end = std::min(fields.find(',', start), fields.size());
            const std::string field = fields.substr(start, end - start);
            if (field == "id")
                me["id"] = kUserId;
            else if (field == "first_name")
                me["first_name"] = kFirstName;
            else if (field == "name")
                me["name"] = kName;
            else if (!field.empty())
                return Error(res, 400, "Unknown field " + field.substr(0, 40),
                             "GraphMethodException", 100);
            start = end + 1;
        }
        // The id is part of the answer even when not asked for: fields=name gives both name and
        // id.
        if (!me.contains("id")) me["id"] = kUserId;
        res.set_content(me.dump(), "application/json");
    }

    // On false the 401 is already written to `res`, so the caller just returns. It locks the mutex
    // itself and must not be called with it held.
    bool Authorized(const httplib::Request& req, httplib::Response& res) {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        std::lock_guard lock(mutex_);
        // With expired tokens gone first, being in the map is enough to be valid, and no expiry
        // needs comparing below.
        DropExpired(Clock::now());
        // rfind from position 0 tests for a leading "Bearer ". It also guards the substr, which
        // would throw on a header shorter than those seven characters.
        if (header.rfind(prefix, 0) == 0 && tokens_.count(header.substr(prefix.size())))
            return true;
        Error(res, 401, "Invalid OAuth access token.");
        return false;
    }

    // Every token has the same lifetime, so grants expire in the order they were made: the oldest
    // are dropped from the front until one is still good. Called with the mutex held.
    void DropExpired(Clock::time_point now) {
        // Map and deque shrink together. With a lifetime of 10 seconds and grants made at 0 and 4,
        // a call at 12 drops the first and stops at the second, good until 14. A token is already
        // dead at the very instant of its expiry.
        while (!grants_.empty() && grants_.front().expiry <= now) {
            tokens_.erase(grants_.front().token);
            grants_.pop_front();
        }
    }

    // Appends `item` as the newest entry, erasing the first when the list is full, so it never
    // grows past kMaxRecords. Callers hold the mutex.
    static void Keep(json& list, json item) {
        if (!list.is_array()) list = json::array();
        if (list.size() >= kMaxRecords) list.erase(list.begin());
        list.push_back(std::move(item));
    }

    struct Grant {
        Clock::time_point expiry;
        std::string token;
    };

    std::string appId_;
    std::chrono::seconds tokenLifetime_;
    // Guards the tokens, grants, events and shares; the id and the lifetime are set in the
    // constructor and only read afterwards, so they need no lock.
    std::mutex mutex_;
    std::unordered_map<std::string, Clock::time_point> tokens_;  // the live tokens and their expiry
    std::deque<Grant> grants_;                                   // the same, oldest first
    // Starting as an array makes a listing before the first record answer [] rather than null.
    json events_ = json::array();
    json shares_ = json::array();
};

// The digit check refuses the signs and leading blanks that std::stol would take, such as "+5";
// what is left to catch is a number too big for a long.
bool ParseWhole(const std::string& text, long& out) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    try {
        out = std::stol(text);
        return true;
    } catch (...) {
        return false;
    }
}

// Comparing `used` with the length refuses trailing text: "80x" stops after 2 of 3 characters.
// `out` may be overwritten even when the result is false.
bool ParsePort(const std::string& text, long& out) {
    try {
        size_t used = 0;
        out = std::stol(text, &used);
        return used == text.size() && out >= 0 && out <= 65535;
    } catch (...) {
        return false;
    }
}

int ServeGraph(const std::vector<std::string>& args) {
    const char* const usage =
        "usage: zarvello-author serve-graph --port P [--app-id ID] [--token-seconds S]\n";
    author::Options options;
    std::string error;
    if (!options.Parse(args, {"port", "app-id", "token-seconds"}, &error) ||
        !options.Require({"port"}, &error)) {
        std::fprintf(stderr, "zarvello-author serve-graph: %s\n%s", error.c_str(), usage);
        return 2;
    }
    long port = 0;
    if (!ParsePort(options.Get("port"), port)) {
        std::fprintf(
            stderr,
            "zarvello-author serve-graph: --port must be a port number (0 picks a free one)\n");
        return 2;
    }
    const std::string appId = options.Has("app-id") ? options.Get("app-id") : kDefaultAppId;
    // The id is compared in Token() and built into a route pattern, so both uses rely on its being
    // non-empty and made of digits alone.
    if (appId.empty() || appId.size() > 32 || !std::all_of(appId.begin(), appId.end(), ::isdigit)) {
        std::fprintf(
            stderr,
            "zarvello-author serve-graph: --app-id must be a number of at most 32 digits\n");
        return 2;
    }

    long tokenSeconds = kDefaultTokenSeconds;
    // ParseWhole() runs first, so the bounds look at a parsed value. Zero is refused because such
    // a token would have expired by the time it was first used.
    if (options.Has("token-seconds") && (!ParseWhole(options.Get("token-seconds"), tokenSeconds) ||
                                         tokenSeconds < 1 || tokenSeconds > kDefaultTokenSeconds)) {
        std::fprintf(stderr,
                     "zarvello-author serve-graph: --token-seconds must be a whole number of "
                     "seconds from 1 to %ld\n",
                     kDefaultTokenSeconds);
        return 2;
    }

    // Ctrl-C and a plain kill stop the server cleanly (see serve-content).
    const sigset_t stopSignals = author::serving::BlockStopSignals();

    author::serving::HttpServer server;
    server.set_payload_max_length(kMaxBody);
    // The routes point into this object. That holds because ServeOnLoopback() returns only once
    // Listen() has ended, and with it the connections whose handlers use it.
    GraphService graph(appId, tokenSeconds);
    graph.Install(server);
    return author::serving::ServeOnLoopback(
        server, port, stopSignals, "serve-graph", [](int bound) {
            return "serving the social network's Graph paths on http://127.0.0.1:" +
                   std::to_string(bound) + "/";
        });
}

}  // namespace

ZV_AUTHOR_COMMAND(author::serving::kServeGraph.name, author::serving::kServeGraph.usage,
                  author::serving::kServeGraph.summary, ServeGraph);
