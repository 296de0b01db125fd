// zarvello-author's entries for the serving commands: each starts zarvello-author-serve, which
// lies beside this program, in its place with the same arguments (see serving_commands.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/author/command_table.h"
#include "app/author/serving_commands.h"

namespace {

int HandOver(std::string_view command, const std::vector<std::string>& args) {
    std::error_code ec;
    // The link names the running program's file whatever the current directory or PATH is; when it
    // cannot be read, the server is looked for in the current directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string server =
        (ec ? std::filesystem::path(".") : self.parent_path()) / "zarvello-author-serve";
    std::vector<std::string> words = {server, std::string(command)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings held by words, so words must not change from here on.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // execv discards this process's memory, unwritten stdio buffers included, so they are flushed
    // first.
    std::fflush(nullptr);
    execv(server.c_str(), argv.data());
    // execv returns only when it fails; on success nothing below runs, and the server's exit
    // status becomes this process's own.
    std::fprintf(stderr, "zarvello-author: cannot start %s: %s\n", server.c_str(),
                 std::strerror(errno));
    return 1;
}

int ServeContent(const std::vector<std::string>& args) {
    return HandOver(author::serving::kServeContent.name, args);
}
int ServeGraph(const std::vector<std::string>& args) {
    return HandOver(author::serving::kServeGraph.name, args);
}

}  // namespace

ZV_AUTHOR_COMMAND(author::serving::kServeContent.name, author::serving::kServeContent.usage,
                  author::serving::kServeContent.summary, ServeContent);
ZV_AUTHOR_COMMAND(author::serving::kServeGraph.name, author::serving::kServeGraph.usage,
                  author::serving::kServeGraph.summary, ServeGraph);
