// zarvello: the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game/app_options.h"
#include "app/game/game_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::AppOptions options;
    std::string error;
    // A failed parse wins over a request for help: it prints the usage to stderr and exits with 2,
    // while help alone prints to stdout and exits with 0.
    if (!app::ParseAppOptions(args, options, &error)) {
        std::fprintf(stderr, "zarvello: %s\n\n%s", error.c_str(), app::Usage().c_str());
        return app::kExitBadInput;
    }
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return app::kExitOk;
    }
    return app::RunGame(options);
}
