#pragma once
#include <string>
#include <string_view>
#include <vector>

// The subcommands of zarvello-author. Each lives in its own file (<name>_command.cpp) and adds
// itself to the table with ZV_AUTHOR_COMMAND; main() only looks them up.
namespace author {

struct Command {
    std::string_view name;   // one or more words: "import-midi", "save show"
    std::string_view usage;  // the options after the name, for the help text
    std::string_view summary;
    // Gets the arguments after the name. Returns the exit code: 0 done, 1 failed, 2 wrong usage.
    int (*run)(const std::vector<std::string>& args);
};

class CommandTable {
  public:
    static bool Add(const Command& command);
    static const std::vector<Command>& All();
    // The command whose name words begin `args`; `wordCount` says how many words it took.
    static const Command* Find(const std::vector<std::string>& args, size_t& wordCount);
};

}  // namespace author

#define ZV_AUTHOR_COMMAND_CAT2(a, b) a##b
#define ZV_AUTHOR_COMMAND_CAT(a, b) ZV_AUTHOR_COMMAND_CAT2(a, b)
#define ZV_AUTHOR_COMMAND(...)                                                               \
    static const bool ZV_AUTHOR_COMMAND_CAT(authorCommandAdded, __LINE__) [[maybe_unused]] = \
        ::author::CommandTable::Add(::author::Command{__VA_ARGS__})
