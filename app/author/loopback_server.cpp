#include "app/author/loopback_server.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace author::serving {

sigset_t BlockStopSignals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

int ServeOnLoopback(httplib::Server& server, long port, const sigset_t& stopSignals,
                    const std::string& command, const std::function<std::string(int)>& banner,
                    const std::string& host) {
    // The library's default lets a second server share a port in use (SO_REUSEPORT), so two
    // servers of different folders would take turns answering. Only a lingering closed socket
    // may be reused: a port another server listens on is refused.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const int bound =
        port == 0
            ? server.bind_to_any_port(host)
            : (server.bind_to_port(host, static_cast<int>(port)) ? static_cast<int>(port) : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "zarvello-author %s: cannot listen on %s:%ld (in use?)\n",
                     command.c_str(), host.c_str(), port);
        return 1;
    }
    std::printf("%s\n", banner(bound).c_str());
    std::fflush(stdout);

    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // The server ignores a stop asked for before it listens: wait until it does (or gave up).
        while (!finished && !server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.stop();
    });
    const bool listened = server.listen_after_bind();
    finished = true;
    // The server may also have stopped on its own; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return listened ? 0 : 1;
}

}  // namespace author::serving
