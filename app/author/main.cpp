// zarvello-author: the authoring tools (chart import, catalogue export, and the other subcommands
// of the table).
#include <cstdio>
#include <string>
#include <vector>

#include "app/author/command_table.h"

namespace {
// The fields are string_views, which carry no promise of a closing NUL, so each is printed with an
// explicit length.
void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: zarvello-author <command> [options]\n\ncommands:\n");
    for (const author::Command& c : author::CommandTable::All())
        std::fprintf(out, "  %.*s %.*s\n      %.*s\n", static_cast<int>(c.name.size()),
                     c.name.data(), static_cast<int>(c.usage.size()), c.usage.data(),
                     static_cast<int>(c.summary.size()), c.summary.data());
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help that was asked for goes to standard output with 0; a bare call is wrong usage, so the
    // same text goes to standard error with 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    size_t words = 0;
    const author::Command* command = author::CommandTable::Find(args, words);
    if (!command) {
        std::fprintf(stderr, "zarvello-author: unknown command \"%s\"\n\n", args[0].c_str());
        PrintUsage(stderr);
        return 2;
    }
    // Drops only the words of the name: for "save show FILE" `words` is 2 and the command gets
    // just FILE.
    return command->run(
        std::vector<std::string>(args.begin() + static_cast<long>(words), args.end()));
}
