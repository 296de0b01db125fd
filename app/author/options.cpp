/*
 * Turns the words after a subcommand's name into a map from option name to its values, in the
 * order given. Parse fills the map and has to run before Require and the getters, which only read
 * it. Errors come back as false with a message, and printing is left to the command.
 */
#include "app/author/options.h"

#include <algorithm>

namespace author {

bool Options::Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
                    std::string* error, const std::vector<std::string>& repeatable) {
    auto contains = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (arg.rfind("--", 0) != 0) return *error = "unexpected argument \"" + arg + "\"", false;
        const std::string name = arg.substr(2);
        if (!contains(known, name)) return *error = "unknown option " + arg, false;
        if (i + 1 >= args.size()) return *error = "option " + arg + " needs a value", false;
        if (Has(name) && !contains(repeatable, name))
            return *error = "option " + arg + " given twice", false;
        // Takes the next word as the value whatever it looks like: "--web --port" stores "--port"
        // under web.
        values_[name].push_back(args[++i]);
    }
    return true;
}

std::string Options::Get(const std::string& name) const {
    auto it = values_.find(name);
    // front() always has an element, because Parse adds a value whenever it creates an entry.
    return it == values_.end() ? std::string() : it->second.front();
}

std::vector<std::string> Options::GetAll(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}

bool Options::Require(const std::vector<std::string>& names, std::string* error) const {
    for (const std::string& n : names)
        if (!Has(n)) return *error = "option --" + n + " is required", false;
    return true;
}

}  // namespace author
