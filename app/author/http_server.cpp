/*
 * Serves HTTP/1.x over IPv4 with one detached thread for each client. Bind opens the listening
 * socket, then Listen accepts clients until Stop is called and hands each socket to Serve, which
 * reads a request through Connection, lets Dispatch choose a handler, writes the response and
 * repeats while the connection is kept alive. The mutex guards the set of open sockets and the
 * thread count, by which stopping reaches the clients and waits for their threads. Routes are read
 * without a lock, so they must be added before Listen, and handlers may run on several threads at
 * once.
 */
#include "app/author/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

namespace author::serving {

namespace {

using Clock = std::chrono::steady_clock;

// The cast turns fractional seconds into the clock's own ticks, so limits such as 0.5 work.
Clock::time_point After(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Time left in the form poll takes. A deadline already past gives 0, so poll only checks and
// returns, never the negative number that would make it wait forever; the upper bound of an hour
// (3,600,000 ms) keeps the far-off values within an int.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

const char* Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 416:
            return "Range Not Satisfiable";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return "Unknown";
    }
}

// Compares without regard to ASCII case, as header names and values like "Close" need. The casts
// matter because tolower is undefined for negative char values.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// True for a non-empty name of printable ASCII without spaces or separators. The test c > 32 must
// come before strchr, which would otherwise find a zero byte as the end of its list.
bool IsToken(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return c > 32 && c < 127 && !std::strchr("()<>@,;:\\\"/[]?={}", c);
    });
}

}  // namespace

// One client's socket: reads against deadlines, writes that give up on a client that takes nothing.
class HttpServer::Connection {
  public:
    // Request stands for success throughout: a whole head from ReadHead, a whole body from
    // ReadBody, but merely some new bytes from Fill.
    enum class Got { Request, Closed, TimedOut, TooLarge };

    // Keeps a reference to the limits, which are the server's own and so outlast the connection.
    Connection(int socket, const HttpLimits& limits) : socket_(socket), limits_(limits) {}

    // The next request's head (up to and without its blank line) into `head`. Waiting for its first
    // byte counts against the idle time; from then on the whole request counts against its
    // deadline, which the caller gets back to read the body within.
    Got ReadHead(std::string& head, Clock::time_point& deadline) {
        // The maximum stands for "no byte of this request seen yet". Bytes left over from the
        // previous request start the clock on the first turn, without any waiting.
        deadline = Clock::time_point::max();
        size_t scanned = 0, lineStart = 0, lines = 0;
        for (;;) {
            if (!buffer_.empty() && deadline == Clock::time_point::max())
                deadline = After(limits_.requestSeconds);
            // Lines and the head are measured as they come, so a flood is refused at its limit.
            for (; scanned < buffer_.size(); ++scanned) {
                if (buffer_[scanned] != '\n') continue;
                // Measured from the line's start up to its '\n', so a '\r' counts towards the
                // limit.
                if (scanned - lineStart > limits_.maxLineBytes) return Got::TooLarge;
                // The request line, the headers and the blank line that ends them.
                if (++lines > limits_.maxHeaderCount + 2) return Got::TooLarge;
                // An empty line has at most a '\r' before its '\n'; lines > 1 keeps the very first
                // line from ending the head. For "GET / HTTP/1.1\r\nHost: a\r\n\r\n" the blank
                // line starts at 25 and its '\n' is at 26, so head gets 23 bytes, without the last
                // header's "\r\n", and 27 bytes leave the buffer.
                if (scanned - lineStart <= 1 && lines > 1) {
                    if (lineStart > limits_.maxHeadBytes) return Got::TooLarge;
                    head = buffer_.substr(0, lineStart >= 2 ? lineStart - 2 : 0);
                    buffer_.erase(0, scanned + 1);
                    return Got::Request;
                }
                lineStart = scanned + 1;
            }
            // Catches what the loop above cannot: a line still without its newline, and a head
            // whose blank line has not come. No request is complete here, so the whole buffer
            // belongs to the head.
            if (buffer_.size() - lineStart > limits_.maxLineBytes ||
                buffer_.size() > limits_.maxHeadBytes + 2)
                return Got::TooLarge;
            const auto wait =
                deadline == Clock::time_point::max() ? After(limits_.idleSeconds) : deadline;
            const Got got = Fill(wait);
            // A client that stayed silent between requests is simply dropped; one that began a
            // request and stalled is reported as timed out, and Serve answers it with 408.
            if (got != Got::Request)
                return got == Got::TimedOut && buffer_.empty() ? Got::Closed : got;
        }
    }

    // Takes exactly length bytes and leaves the rest buffered as the start of the next request. A
    // length of 0 returns at once with an empty body. The deadline is the one ReadHead set, so
    // head and body share one allowance.
    Got ReadBody(size_t length, std::string& body, Clock::time_point deadline) {
        while (buffer_.size() < length)
            if (const Got got = Fill(deadline); got != Got::Request) return got;
        body = buffer_.substr(0, length);
        buffer_.erase(0, length);
        return Got::Request;
    }

    // False once the client is gone or has taken nothing for the stall time.
    bool Write(const char* data, size_t size) {
        while (size > 0) {
            // The stall time starts afresh for each wait, so a slow client may take as long as it
            // likes provided it keeps accepting bytes.
            pollfd p{socket_, POLLOUT, 0};
            const int ready = poll(&p, 1, static_cast<int>(limits_.stallSeconds * 1000));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that would
            // end the process. MSG_DONTWAIT sends only what fits now, so that all waiting happens
            // in poll, under its time limit.
            const ssize_t sent = send(socket_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

  private:
    // Waits for and appends one read of up to 16 KiB. Interrupted calls and false wake-ups go
    // round again with the time left recomputed, so they do not extend the deadline.
    Got Fill(Clock::time_point deadline) {
        for (;;) {
            pollfd p{socket_, POLLIN, 0};
            const int ready = poll(&p, 1, MillisecondsUntil(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return Got::Closed;
            if (ready == 0) return Got::TimedOut;
            char chunk[16 * 1024];
            const ssize_t n = recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            // A result of 0 means the client has closed its sending side.
            if (n <= 0) return Got::Closed;
            buffer_.append(chunk, static_cast<size_t>(n));
            return Got::Request;
        }
    }

    // Borrowed: the thread started in Listen closes it once Serve has returned.
    int socket_;
    const HttpLimits& limits_;
    std::string buffer_;  // bytes read past the last request taken
};

// Routes are tried in the order they were added, and a pattern has to match the whole decoded
// path. HEAD requests come to these handlers too.
void HttpServer::Get(const std::string& pattern, Handler handler) {
    routes_.push_back({"GET", std::regex(pattern), std::move(handler)});
}

void HttpServer::Post(const std::string& pattern, Handler handler) {
    routes_.push_back({"POST", std::regex(pattern), std::move(handler)});
}

// Returns the port actually bound, or -1 on failure. The host must be a dotted IPv4 address, as
// names are not looked up. Port 0 lets the system choose a free port, which getsockname then
// reports.
int HttpServer::Bind(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    const int sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) return -1;
    // A lingering closed socket may be reused; a port another server listens on is refused (no
    // SO_REUSEPORT: two servers would take turns answering).
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    socklen_t size = sizeof address;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(sock, 128) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(sock);
        return -1;
    }
    listener_ = sock;
    return ntohs(address.sin_port);
}

// Blocks until Stop is called, and returns false at once if Bind has not succeeded. After it
// returns the listener is closed, and all client threads have ended.
bool HttpServer::Listen() {
    if (listener_ < 0) return false;
    running_ = true;
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // A stop is noticed within a tenth of a second even when no client comes.
        if (poll(&p, 1, 100) <= 0) continue;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const int sock =
            accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
        if (sock < 0) continue;
        int yes = 1;
        // Small writes go out at once instead of waiting for earlier data to be acknowledged.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        std::unique_lock lock(mutex_);
        // Checked under the lock. The refusal is one send that does not wait, so a slow client
        // cannot hold up the accept loop.
        if (open_.size() >= limits_.maxConnections) {
            lock.unlock();
            static const char kBusy[] =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: "
                "close\r\nRetry-After: 1\r\n\r\n";
            send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            close(sock);
            continue;
        }
        // Entered before the thread exists, so that Stop can already shut this socket down and
        // EndConnections already counts its thread.
        open_.insert(sock);
        ++threads_;
        lock.unlock();
        std::thread([this, sock, address = std::string(text), port = ntohs(peer.sin_port)] {
            Serve(sock, address, port);
            std::lock_guard guard(mutex_);
            // Erased before close and under the same lock: once closed, the descriptor's number
            // can be given to a new client, and a late erase would remove that client's entry
            // instead.
            open_.erase(sock);
            close(sock);
            --threads_;
            // Notified with the mutex still held, so a waiter cannot see the count at zero and
            // destroy the condition variable while this call is using it.
            ended_.notify_all();
        }).detach();
    }
    // The listener goes first, so no new client is taken while the open ones are being ended.
    close(listener_);
    listener_ = -1;
    EndConnections();
    running_ = false;
    return true;
}

// Does not wait for anything to finish, and leaves closing to each client's thread. A client
// accepted just after this loop is caught by EndConnections when Listen leaves its own loop.
void HttpServer::Stop() {
    stopping_ = true;
    std::lock_guard lock(mutex_);
    // Reads and writes in progress return at once on a socket shut down.
    for (int sock : open_) shutdown(sock, SHUT_RDWR);
}

// Returns once no client thread is left. The wait releases the mutex, which the ending threads
// need to remove themselves. A handler still at work is waited for, since shutting its socket does
// not interrupt it.
void HttpServer::EndConnections() {
    std::unique_lock lock(mutex_);
    for (int sock : open_) shutdown(sock, SHUT_RDWR);
    ended_.wait(lock, [this] { return threads_ == 0; });
}

// Client threads use this object, so they must all have ended before its members go. The listener
// is still open here only if Bind succeeded and Listen never ran.
HttpServer::~HttpServer() {
    Stop();
    EndConnections();
    if (listener_ >= 0) close(listener_);
}

void HttpServer::Dispatch(httplib::Request& req, httplib::Response& res) const {
    const std::string& method = req.method == "HEAD" ? std::string("GET") : req.method;
    bool pathKnown = false;
    for (const Route& route : routes_) {
        // The captures in req.matches point into req.path, so the path must stay unchanged while
        // the handler uses them.
        if (!std::regex_match(req.path, req.matches, route.pattern)) continue;
        pathKnown = true;
        // A path match with another method does not end the search, as a later route may take the
        // same path. Only when none does is the answer 405 instead of 404.
        if (route.method != method) continue;
        // Set ahead of the call, so a handler that succeeds need not set it and any other handler
        // can replace it.
        res.status = 200;
        route.handler(req, res);
        return;
    }
    res.status = pathKnown ? 405 : 404;
    res.set_content(pathKnown ? "method not allowed\n" : "not found\n", "text/plain");
}

// Runs on the client's own thread, one turn of the loop for each request. Returning is how the
// connection ends, whether after an error, a closed socket or a last response.
void HttpServer::Serve(int socket, std::string remoteAddress, int remotePort) {
    Connection connection(socket, limits_);
    // Each refusal is followed by a return, because after a bad request it is unclear where the
    // next one would start. The length counts the added newline: "a malformed header" is 18 bytes,
    // sent as 19.
    auto refuse = [&](int status, const char* why) {
        connection.Write("HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
                         "\r\nContent-Type: text/plain\r\nContent-Length: " +
                         std::to_string(std::strlen(why) + 1) + "\r\nConnection: close\r\n\r\n" +
                         why + "\n");
    };
    for (;;) {
        std::string head;
        Clock::time_point deadline;
        switch (connection.ReadHead(head, deadline)) {
            case Connection::Got::Request:
                break;
            case Connection::Got::Closed:
                return;
            case Connection::Got::TimedOut:
                return refuse(408, "the request did not arrive in time");
            case Connection::Got::TooLarge:
                return refuse(431, "the request's headers are too large or too many");
        }

        httplib::Request req;
        req.remote_addr = remoteAddress;
        req.remote_port = remotePort;
        size_t lineEnd = head.find("\r\n");
        const std::string_view line = std::string_view(head).substr(0, lineEnd);
        // The first and the last space delimit the target: in "GET /a HTTP/1.1" they are at 3 and
        // 6, which gives "/a". Equal positions mean a single space, so a part is missing.
        const size_t s1 = line.find(' '), s2 = line.rfind(' ');
        if (s1 == std::string_view::npos || s2 == s1 || !IsToken(line.substr(0, s1)))
            return refuse(400, "a malformed request line");
        req.method = std::string(line.substr(0, s1));
        req.target = std::string(line.substr(s1 + 1, s2 - s1 - 1));
        req.version = std::string(line.substr(s2 + 1));
        if (req.target.empty() || req.target.front() != '/' ||
            (req.version != "HTTP/1.1" && req.version != "HTTP/1.0"))
            return refuse(400, "a malformed request line");
        // Each turn moves past one "\r\n" and takes the text up to the next; the last header has
        // none after it, which makes lineEnd npos and ends the loop. A head of only the request
        // line skips it.
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string_view field = std::string_view(head).substr(
                start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            // Only the first colon separates, so values such as "localhost:8080" stay whole. The
            // name test also refuses a space before the colon and a continuation line that starts
            // with a space.
            const size_t colon = field.find(':');
            if (colon == std::string_view::npos || !IsToken(field.substr(0, colon)))
                return refuse(400, "a malformed header");
            req.headers.emplace(std::string(field.substr(0, colon)),
                                std::string(Trim(field.substr(colon + 1))));
        }
        // Split before decoding, so an encoded question mark stays in the path: "/a%3Fb?x=1" gives
        // the path "/a?b" and the parameter x = 1. The false keeps a '+' in the path as it is.
        const size_t question = req.target.find('?');
        req.path = httplib::detail::decode_url(req.target.substr(0, question), false);
        if (question != std::string::npos)
            httplib::detail::parse_query_text(req.target.substr(question + 1), req.params);

        // Bodies are read by length alone; the chunks of such a body would otherwise be taken for
        // the next request.
        if (req.has_header("Transfer-Encoding"))
            return refuse(411, "a body must come with its Content-Length");
        size_t length = 0;
        if (req.has_header("Content-Length")) {
            const std::string text = req.get_header_value("Content-Length");
            // At most 18 digits always fit in 64 bits, so stoull cannot overflow and throw.
            if (text.empty() || text.size() > 18 ||
                !std::all_of(text.begin(), text.end(), ::isdigit))
                return refuse(400, "a malformed Content-Length");
            length = std::stoull(text);
            // Refused before any more of the body is read or a 100 Continue invites it.
            if (length > limits_.maxBodyBytes) return refuse(413, "the body is too large");
        }
        if (length > 0 && IEquals(req.get_header_value("Expect"), "100-continue") &&
            !connection.Write("HTTP/1.1 100 Continue\r\n\r\n"))
            return;
        switch (connection.ReadBody(length, req.body, deadline)) {
            case Connection::Got::Request:
                break;
            case Connection::Got::TimedOut:
                return refuse(408, "the request did not arrive in time");
            default:
                return;
        }
        // Form fields join the query's in req.params, while req.body keeps the raw text.
        if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
            httplib::detail::parse_query_text(req.body, req.params);

        httplib::Response res;
        Dispatch(req, res);
        // HTTP/1.0 clients get one response per connection, and a server being stopped keeps none
        // open.
        const bool keepAlive = req.version == "HTTP/1.1" &&
                               !IEquals(req.get_header_value("Connection"), "close") && !stopping_;
        // A HEAD response still states the length that GET would have, but sends no body.
        const bool withBody = req.method != "HEAD" && res.status != 304 && res.status != 204;
        const size_t bodySize = res.content_provider_ ? res.content_length_ : res.body.size();
        std::string out =
            "HTTP/1.1 " + std::to_string(res.status) + " " + Reason(res.status) + "\r\n";
        for (const auto& [name, value] : res.headers) {
            // These two are written below from what is really sent; a handler's own copy could
            // contradict them.
            if (IEquals(name, "Content-Length") || IEquals(name, "Connection")) continue;
            out += name + ": " + value + "\r\n";
        }
        if (res.status != 304 && res.status != 204)
            out += "Content-Length: " + std::to_string(bodySize) + "\r\n";
        out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        // A body held in memory leaves together with its headers in one Write.
        if (withBody && !res.content_provider_) out += res.body;
        if (!connection.Write(out)) return;
        if (withBody && res.content_provider_) {
            size_t offset = 0;
            bool failed = false;
            httplib::DataSink sink;
            // Bytes beyond the announced length are cut off, since the client would read them as
            // the start of the next response. A failed write is remembered in failed, which also
            // answers is_writable.
            sink.write = [&](const char* data, size_t size) {
                size = std::min(size, bodySize - offset);
                if (!connection.Write(data, size)) return failed = true, false;
                offset += size;
                return true;
            };
            sink.is_writable = [&] { return !failed; };
            // Nothing to do, as the end of the body is known from its length.
            sink.done = [] {};
            // The provider may deliver in pieces: if it writes 65,536 of 100,000 bytes, the next
            // call asks for 34,464 from offset 65,536. One that writes nothing ends the connection
            // instead of looping forever.
            while (offset < bodySize && !failed) {
                const size_t before = offset;
                if (!res.content_provider_(offset, bodySize - offset, sink) || offset == before)
                    return;  // the body cannot be finished: the connection ends
            }
            if (failed) return;
            // httplib's Response passes this flag to the provider's releaser when it is destroyed,
            // so the early returns above report an unfinished body.
            res.content_provider_success_ = true;
        }
        if (!keepAlive) return;
    }
}

}  // namespace author::serving
