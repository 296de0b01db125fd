/*
 * Checks the slug and difficulty that chart-making commands receive, and reads a song's file under
 * a size limit. ReadChartTarget prints its own complaint to stderr under the command's name and
 * returns false. ReadBounded prints nothing and hands its message back through `error`.
 */
#include "app/author/song_files.h"

#include <cstdio>
#include <filesystem>

#include "engine/storage/atomic_file.h"

namespace author {

// The ranges are plain ASCII, so '.', '/' and capitals all fail: "../x" is refused at its first
// character.
bool IsSlug(const std::string& slug) {
    if (slug.empty() || slug.size() > 64) return false;
    for (char c : slug)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// `*difficulty` is already written when the slug is refused, so the outputs count only after a
// true result.
bool ReadChartTarget(const Options& options, const char* command, Menu::LevelDifficulty* difficulty,
                     std::string* slug) {
    const auto named = Menu::LevelDifficultyFromName(options.Get("difficulty"));
    if (!named) {
        std::fprintf(stderr,
                     "zarvello-author %s: unknown difficulty \"%s\" (Training, Easy, Medium, Hard, "
                     "VeryHard or Insane)\n",
                     command, options.Get("difficulty").c_str());
        return false;
    }
    *difficulty = *named;
    *slug = options.Get("slug");
    if (!IsSlug(*slug)) {
        std::fprintf(stderr,
                     "zarvello-author %s: the slug \"%s\" is not a song's slug (lower-case "
                     "letters, digits, '-' and '_', at most 64)\n",
                     command, slug->c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ReadBounded(const std::string& path, uintmax_t most,
                                       std::string* error) {
    std::error_code ec;
    // The size is asked first, so a file over the limit is never loaded into memory.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return *error = path + ": cannot be read (" + ec.message() + ")", std::nullopt;
    if (size > most)
        return *error = path + ": " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(most) + " a song's file may have",
               std::nullopt;
    auto bytes = engine::ReadFile(path);
    // `error` is written without a null check here, so callers must pass a string.
    if (!bytes) *error = path + ": cannot be read";
    return bytes;
}

}  // namespace author
