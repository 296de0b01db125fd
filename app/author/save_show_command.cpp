// save show: a player's save file as JSON, for support and for checking a file by eye.
#include <cstdio>

#include "app/author/command_table.h"
#include "engine/storage/atomic_file.h"
#include "game/profile/player_data_file.h"
#include "game/profile/player_data_json.h"

namespace {

// Takes one plain file name instead of named options, so it checks the arguments itself.
int SaveShow(const std::vector<std::string>& args) {
    // The words "save show" are already removed here. Anything starting with "--" gets the usage
    // text, so a file named that way needs a path such as ./--name.
    if (args.size() != 1 || args[0].starts_with("--")) {
        std::fprintf(stderr, "usage: zarvello-author save show FILE\n");
        return 2;
    }
    const std::string& path = args[0];
    const std::optional<std::string> bytes = engine::ReadFile(path);
    if (!bytes) {
        std::fprintf(stderr, "zarvello-author save show: cannot open %s\n", path.c_str());
        return 1;
    }
    std::string error;
    const std::optional<PlayerData> data = player_data_file::Decode(*bytes, &error);
    if (!data) {
        std::fprintf(stderr, "zarvello-author save show: %s is not a readable save file: %s\n",
                     path.c_str(), error.c_str());
        return 1;
    }
    // Only the JSON goes to standard output; messages go to standard error, so the output can be
    // redirected to a file.
    std::printf("%s\n", PlayerDataToJson(*data, 2).c_str());
    return 0;
}

}  // namespace

ZV_AUTHOR_COMMAND("save show", "FILE", "prints a player's save file (Player.ZVDATA) as JSON",
                  SaveShow);
