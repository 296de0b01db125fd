#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::testing {

// A real HTTP (or HTTPS) server on 127.0.0.1 and a free port, serving from its own thread for the
// life of the object. Handlers that must hang (timeouts, cancelled requests) wait on Hold(), which
// the destructor releases so the server can stop.
//
// Every answer closes its connection: curl keeps idle connections open for reuse, and the server
// would otherwise sit out its keep-alive wait (5 s) on each of them before it could stop.
class TestServer {
  public:
    TestServer() : server_(std::make_unique<httplib::Server>()) { CloseAfterEachAnswer(); }
    TestServer(const std::string& certFile, const std::string& keyFile)
        : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {
        CloseAfterEachAnswer();
    }

    ~TestServer() { Stop(); }

    httplib::Server& routes() { return *server_; }

    // Binds and starts serving; returns false if no port could be taken.
    bool Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 500 && !server_->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return server_->is_running();
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_changed_.notify_all();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }

    // Blocks a handler until the server stops, or for at most `limit`.
    void Hold(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        released_changed_.wait_for(lock, limit, [this] { return released_; });
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        const bool tls = dynamic_cast<const httplib::SSLServer*>(server_.get()) != nullptr;
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void CloseAfterEachAnswer() { server_->set_keep_alive_max_count(1); }

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
};

}  // namespace engine::testing
