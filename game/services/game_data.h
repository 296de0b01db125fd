#pragma once
#include <string>
#include <string_view>

namespace UpgradeSystem {

// The update document: what the newest release of the game is called and where to get it.
// Keys are the field names, case-sensitive; a key that is missing (or not a string) leaves its
// field empty.
struct GameData {
    std::string Description;  // what is new, shown on the popup
    std::string Version;      // compared exactly with the game's own version text
    std::string Url;          // the update button's address (the game's store page)

    // False, with the reason, when the text is not a JSON object.
    static bool FromJson(std::string_view text, GameData& out, std::string* error);
};

}  // namespace UpgradeSystem
