// apply-holds: marks the hold notes that the song sources list in the chart documents.
#include <cstdio>
#include <filesystem>

#include "app/author/catalogue_commands.h"
#include "app/author/command_table.h"
#include "app/author/options.h"
#include "engine/storage/atomic_file.h"
#include "game/catalogue/hold_marks.h"

namespace {

// Returned by the caller as its exit code: 1 marks a failure while working, against 2 for wrong
// usage.
int Fail(const std::string& message) {
    std::fprintf(stderr, "zarvello-author apply-holds: %s\n", message.c_str());
    return 1;
}

int ApplyHolds(const std::vector<std::string>& args) {
    author::Options options;
    std::string error;
    if (!options.Parse(args, {"holds", "levels"}, &error, {"levels"}) ||
        !options.Require({"holds", "levels"}, &error)) {
        std::fprintf(stderr, "zarvello-author apply-holds: %s\n", error.c_str());
        return 2;
    }
    const auto holdsText = engine::ReadFile(options.Get("holds"));
    if (!holdsText) return Fail(options.Get("holds") + ": cannot be read");
    std::map<std::string, std::vector<HoldMark>> holds;
    if (!ReadHoldMarks(*holdsText, holds, &error)) return Fail(options.Get("holds") + ": " + error);

    // Each chart is written before the next slug is looked up, so a failure part way leaves the
    // charts before it already rewritten.
    for (const auto& [slug, marks] : holds) {
        std::string path;
        // The loop does not stop at the first hit, so the last folder holding the file wins: with
        // --levels A --levels B and the chart in both, B's is changed. The error_code overload
        // turns an unreadable folder into "not there" instead of an exception.
        for (const std::string& folder : options.GetAll("levels"))
            if (std::error_code ec;
                std::filesystem::is_regular_file(folder + "/" + slug + ".json", ec))
                path = folder + "/" + slug + ".json";
        if (path.empty()) return Fail("no chart \"" + slug + ".json\" in the given folders");
        const auto text = engine::ReadFile(path);
        Level level;
        // ReadLevelJson runs only on text that was read; the message below picks its wording by
        // the same test.
        if (!text || !ReadLevelJson(*text, level, &error))
            return Fail(path + ": " + (text ? error : "cannot be read"));
        if (!MarkHolds(level, marks, &error)) return Fail(path + ": " + error);
        // The chart replaces the file it was read from.
        if (!engine::WriteFileAtomic(path, WriteLevelJson(level), &error)) return Fail(error);
        std::printf("%s: %zu hold notes\n", path.c_str(), marks.size());
    }
    return 0;
}

}  // namespace

ZV_AUTHOR_COMMAND(author::catalogue::kApplyHolds.name, author::catalogue::kApplyHolds.usage,
                  author::catalogue::kApplyHolds.summary, ApplyHolds);
