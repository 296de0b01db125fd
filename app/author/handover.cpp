// zarvello-author's entries for the commands of its two other programs, which lie beside it: each
// starts that program in its place with the same arguments (see serving_commands.h and
// catalogue_commands.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/author/catalogue_commands.h"
#include "app/author/command_table.h"
#include "app/author/serving_commands.h"

namespace {

int HandOver(const char* program, std::string_view command, const std::vector<std::string>& args) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string path = (ec ? std::filesystem::path(".") : self.parent_path()) / program;
    std::vector<std::string> words = {path, std::string(command)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(path.c_str(), argv.data());
    std::fprintf(stderr, "zarvello-author: cannot start %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return 1;
}

// One entry of the table for each command handed over, its description and its program's name
// known when the table is built.
template <const author::serving::Description& kCommand, const char* kProgram>
int HandOverTo(const std::vector<std::string>& args) {
    return HandOver(kProgram, kCommand.name, args);
}

constexpr char kServe[] = "zarvello-author-serve";
constexpr char kCatalogue[] = "zarvello-author-catalogue";

#define ZV_HAND_OVER(description, program)                                      \
    ZV_AUTHOR_COMMAND(description.name, description.usage, description.summary, \
                      HandOverTo<description, program>)

ZV_HAND_OVER(author::serving::kServeContent, kServe);
ZV_HAND_OVER(author::serving::kServeGraph, kServe);
ZV_HAND_OVER(author::catalogue::kApplyHolds, kCatalogue);
ZV_HAND_OVER(author::catalogue::kChartAudio, kCatalogue);
ZV_HAND_OVER(author::catalogue::kChartMidi, kCatalogue);
ZV_HAND_OVER(author::catalogue::kExportCatalogue, kCatalogue);

}  // namespace
