#pragma once
#include <map>
#include <string>
#include <vector>

namespace author {

// "--name value" options of a subcommand. Parse refuses an option the command does not know, one
// without its value and a stray word, with a message for the user.
class Options {
  public:
    // `known`: the option names without dashes; `repeatable` ones may be given several times.
    bool Parse(const std::vector<std::string>& args, const std::vector<std::string>& known,
               std::string* error, const std::vector<std::string>& repeatable = {});

    bool Has(const std::string& name) const { return values_.count(name) > 0; }
    std::string Get(const std::string& name) const;
    std::vector<std::string> GetAll(const std::string& name) const;
    // False, with a message, when one of these is missing.
    bool Require(const std::vector<std::string>& names, std::string* error) const;

  private:
    std::map<std::string, std::vector<std::string>> values_;
};

}  // namespace author
