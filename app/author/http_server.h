#pragma once
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

// The HTTP/1.1 server of the author tool's serving commands. A phone on the local network may reach
// them (--host), so every connection is held to limits: the whole of a request (its line, headers
// and body) must arrive within a deadline however slowly it trickles in, the head is bounded in
// size and in its number of headers (431 past them), and each connection has a thread of its own
// (up to a cap), so slow clients never keep the others waiting. Handlers take cpp-httplib's
// request and response records.
namespace author::serving {

struct HttpLimits {
    double requestSeconds = 10;  // from a request's first byte to its last
    double idleSeconds = 5;      // a kept-alive connection waiting for its next request
    double stallSeconds = 10;    // an answer's bytes not taken by the client at all
    size_t maxHeaderCount = 100;
    size_t maxHeadBytes = 32 * 1024;  // the request line and every header together
    size_t maxLineBytes = 8 * 1024;   // any one of them
    size_t maxBodyBytes = 64 * 1024;
    size_t maxConnections = 256;  // open at once; past them a new one is answered 503
};

class HttpServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit HttpServer(HttpLimits limits = {}) : limits_(limits) {}
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // A path matching `pattern` whole (ECMAScript regular expression); GET handlers answer HEAD
    // too, without the body. Routes are set before listening.
    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);
    void set_payload_max_length(size_t bytes) { limits_.maxBodyBytes = bytes; }

    // The port bound (0 asks for a free one), or -1 when the address cannot be had.
    int Bind(const std::string& host, int port);
    // Accepts connections until Stop(); false when it could not listen at all.
    bool Listen();
    bool IsRunning() const { return running_; }
    // Ends Listen() (which returns once every open connection has ended) from any thread; a stop
    // asked for before Listen() makes it return at once.
    void Stop();

  private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    class Connection;

    void Serve(int socket, std::string remoteAddress, int remotePort);
    void Dispatch(httplib::Request& req, httplib::Response& res) const;
    void EndConnections();  // shuts every open connection down and waits for its thread

    HttpLimits limits_;
    std::vector<Route> routes_;
    int listener_ = -1;
    std::atomic<bool> running_{false}, stopping_{false};
    std::mutex mutex_;
    std::condition_variable ended_;
    std::set<int> open_;  // sockets of the connections being served
    size_t threads_ = 0;  // connection threads still running
};

}  // namespace author::serving
