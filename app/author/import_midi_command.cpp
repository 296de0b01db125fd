// import-midi: every chart MIDI file of a folder into the data folder's chart documents.
#include <cstdio>

#include "app/author/command_table.h"
#include "app/author/options.h"
#include "engine/storage/paths.h"
#include "game/catalogue/level_creation.h"

namespace {

int ImportMidi(const std::vector<std::string>& args) {
    author::Options options;
    std::string error;
    if (!options.Parse(args, {"streaming-assets", "data"}, &error) ||
        !options.Require({"streaming-assets", "data"}, &error)) {
        std::fprintf(stderr, "zarvello-author import-midi: %s\n", error.c_str());
        return 2;
    }
    engine::Paths::SetStreamingAssetsPath(options.Get("streaming-assets"));
    engine::Paths::SetDataPath(options.Get("data"));
    // The import logs each file and, on failure, the reason; the log goes to standard error.
    return LevelCreation::Read(&error) ? 0 : 1;
}

}  // namespace

ZV_AUTHOR_COMMAND("import-midi", "--streaming-assets DIR --data DIR",
                  "converts every *.midi of the streaming-assets folder into "
                  "<data>/Resources/Levels/<slug>.json",
                  ImportMidi);
