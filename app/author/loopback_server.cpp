/*
 * Turns SIGINT or SIGTERM into an orderly end of the server. The signals are blocked first, a
 * helper thread waits for one with sigwait and calls Stop(), and the calling thread meanwhile
 * stays in Listen(). BlockStopSignals() must run before ServeOnLoopback(), because a signal left
 * unblocked would take its default action and kill the process.
 */
#include "app/author/loopback_server.h"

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

int ServeOnLoopback(HttpServer& server, long port, const sigset_t& stopSignals,
                    const std::string& command, const std::function<std::string(int)>& banner,
                    const std::string& host) {
    const int bound = server.Bind(host, static_cast<int>(port));
    if (bound <= 0) {
        std::fprintf(stderr, "zarvello-author %s: cannot listen on %s:%ld (in use?)\n",
                     command.c_str(), host.c_str(), port);
        return 1;
    }
    std::printf("%s\n", banner(bound).c_str());
    // Output to a pipe is buffered, so without the flush a waiting script would not see the port.
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    const bool listened = server.Listen();
    // The server may also have stopped on its own; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return listened ? 0 : 1;
}

}  // namespace author::serving
