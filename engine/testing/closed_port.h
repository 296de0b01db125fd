#pragma once
#include <string>

namespace engine::testing {

// A loopback port that refuses every connection for as long as this lives: it is bound but never
// listens, so no other server (another test running beside this one) can be handed it. An address
// of a stopped server is no such guarantee, as its port goes back to the pool.
class ClosedPort {
  public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace engine::testing
