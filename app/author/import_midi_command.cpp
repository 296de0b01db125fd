// import-midi: every chart MIDI file of a folder into the data folder's chart documents.
#include <malloc.h>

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
#ifdef M_MMAP_THRESHOLD
    // The import's big buffers (a file, its events, its notes, the chart and its text) follow one
    // another and the process ends right after: memory one frees is kept for the next rather than
    // handed back and faulted in again page by page, a third of the import's time otherwise.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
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
