#pragma once
#include <string_view>

// The commands that serve over HTTP live in a program of their own, zarvello-author-serve, so the
// HTTP and TLS libraries (and OpenSSL's start-up) are loaded only by the commands that need them;
// zarvello-author hands these commands over to it, and lists them in its help from here.
namespace author::serving {

struct Description {
    std::string_view name, usage, summary;
};

inline constexpr Description kServeContent{
    "serve-content",
    "DIR --port P [--rate KIB_PER_SECOND] [--web BUILD_DIR] [--host ADDRESS] [--request-seconds S]",
    "serves DIR over HTTP on 127.0.0.1 (the content server for online songs while developing); "
    "--port 0 picks a free port, --rate slows answers down like a phone network, --web serves "
    "the browser build (build-web/) beside the songs, at /, --host listens on another address "
    "of this machine (0.0.0.0: every one, for a phone on the same network), --request-seconds "
    "is how long a request may take to arrive (10 by default); answers carry ETags and cache "
    "headers and come precompressed (.br, .gz beside a file) when the client takes that"};

inline constexpr Description kServeGraph{
    "serve-graph", "--port P [--app-id ID] [--token-seconds S]",
    "serves a social network on 127.0.0.1 for the game's sign-in while developing: one player "
    "with a first name and a picture, friends who also play, link shares and recorded app "
    "events; --port 0 picks a free port, --token-seconds sets how long a granted access token "
    "lasts (default sixty days)"};

}  // namespace author::serving
