#include "app/author/command_table.h"

#include <algorithm>
#include <sstream>

namespace author {

namespace {
// Built on first use, so commands of other files can add themselves during static start-up.
std::vector<Command>& Table() {
    static std::vector<Command> table;
    return table;
}

std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words;
    std::istringstream in{std::string(name)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}
}  // namespace

bool CommandTable::Add(const Command& command) {
    auto& table = Table();
    table.push_back(command);
    std::sort(table.begin(), table.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return true;
}

const std::vector<Command>& CommandTable::All() { return Table(); }

const Command* CommandTable::Find(const std::vector<std::string>& args, size_t& wordCount) {
    const Command* best = nullptr;
    for (const Command& c : Table()) {
        const auto words = Words(c.name);
        if (words.size() > args.size() || !std::equal(words.begin(), words.end(), args.begin()))
            continue;
        // The longest name wins, so "save show" is not taken for a command "save".
        if (!best || words.size() > wordCount) {
            best = &c;
            wordCount = words.size();
        }
    }
    return best;
}

}  // namespace author
