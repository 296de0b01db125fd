#pragma once
#include <signal.h>

#include <functional>
#include <string>

#include "app/author/http_server.h"

// What the author tool's servers share: they listen on 127.0.0.1 only and stop cleanly on Ctrl-C
// or a plain kill.
namespace author::serving {

// Blocks SIGINT and SIGTERM in the calling thread. Called before the server starts its threads,
// so that they inherit the mask and the signals wait for the stopper of ServeOnLoopback.
sigset_t BlockStopSignals();

// Binds `server` to host:port (0: a free port), prints banner(port) on its own line and serves
// until a stop signal arrives. Returns the exit code: 0 after a stop, 1 when the port cannot be
// had or serving failed. `command` names the subcommand in messages. The host is the loopback
// unless a command was told otherwise by name.
int ServeOnLoopback(HttpServer& server, long port, const sigset_t& stopSignals,
                    const std::string& command, const std::function<std::string(int)>& banner,
                    const std::string& host = "127.0.0.1");

}  // namespace author::serving
