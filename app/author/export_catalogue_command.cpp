// export-catalogue: the catalogue data asset into the JSON resource "Databases/Games".
#include <cstdio>

#include "app/author/catalogue_commands.h"
#include "app/author/command_table.h"
#include "app/author/options.h"
#include "engine/storage/paths.h"
#include "game/catalogue/db_creation.h"

namespace {

// Returns 2 for wrong usage and 1 when the catalogue cannot be loaded or written.
int ExportCatalogue(const std::vector<std::string>& args) {
    author::Options options;
    std::string error;
    if (!options.Parse(args, {"data"}, &error) || !options.Require({"data"}, &error)) {
        std::fprintf(stderr, "zarvello-author export-catalogue: %s\n", error.c_str());
        return 2;
    }
    // Has to come before LoadShipped, which gets no folder of its own and depends on this
    // process-wide setting.
    engine::Paths::SetDataPath(options.Get("data"));
    LevelsDatabase levels;
    if (!LevelsDatabase::LoadShipped(levels, &error)) {
        std::fprintf(stderr, "zarvello-author export-catalogue: %s\n", error.c_str());
        return 1;
    }
    DBCreation creation;
    // A plain pointer to the local database, which therefore must live until CreateDatabases has
    // returned.
    creation.levelsDB = &levels;
    if (!creation.CreateDatabases(&error)) return 1;  // the reason is in the log already
    std::printf("%d songs written to %s/Resources/Databases/Games.json\n", levels.levelsCount(),
                options.Get("data").c_str());
    return 0;
}

}  // namespace

// Registers the function during static start-up, under the same description that handover.cpp uses
// to pass the command on from zarvello-author.
ZV_AUTHOR_COMMAND(author::catalogue::kExportCatalogue.name,
                  author::catalogue::kExportCatalogue.usage,
                  author::catalogue::kExportCatalogue.summary, ExportCatalogue);
