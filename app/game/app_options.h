#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A finger's tap at a canvas position (canvas units, origin at the centre, y up) at a time.
struct ScriptedTap {
    float x = 0, y = 0;
    double atSeconds = 0;
};

// What the command line of `zarvello` asks for.
struct AppOptions {
    std::string dataDir;               // --data-dir; empty: $XDG_DATA_HOME/zarvello
    std::string cacheDir;              // --cache-dir; empty: $XDG_CACHE_HOME/zarvello
    std::string scene = "IntroScene";  // --scene: the first scene
    std::optional<int> song;     // --song: the level id to set as the profile's lastSelectedLevel
    bool headless = false;       // --headless
    double seconds = 0;          // --seconds; without it, until the game quits or the window closes
    bool secondsGiven = false;   // --seconds was given (0 then runs no frame at all)
    std::string screenshotPath;  // --screenshot
    double screenshotAtSeconds = 0;  // --at
    bool screenshotAtGiven = false;
    std::vector<std::string> settings;  // --set key=value, in the order given
    std::optional<std::string>
        autoplay;                   // --autoplay[=MODE]: "" plays every note, "miss:K", "offset:MS"
    std::string reportPath;         // --report: the run's JSON report, written on exit
    std::optional<int> choose;      // --choose: the level id whose menu row is pressed
    std::vector<ScriptedTap> taps;  // --tap X,Y@S, in the order given
    std::string replayPath;         // --replay: a recorded replay to play, in the game scene
    std::string addSong;            // --add-song: a song file added to the player's own songs
    int width = 540;                // --size: the window's or the headless picture's pixels
    int height = 960;
    bool help = false;  // --help
};

// One option of the table. A new option is one more row in OptionTable() (app_options.cpp) and,
// when it carries a value, a field above.
struct OptionSpec {
    enum class Takes {
        Nothing,
        Value,
        OptionalValue
    };                 // an optional value is written --name=value
    std::string name;  // without the leading dashes
    Takes takes = Takes::Nothing;
    std::string valueName;  // in the usage text: FILE, S, key=value...
    std::string help;
    // Stores the option; false with a message (without the option's name) for a bad value.
    std::function<bool(AppOptions& options, const std::optional<std::string>& value,
                       std::string* error)>
        apply;
};

const std::vector<OptionSpec>& OptionTable();

// Reads the arguments after the program's name: "--name value" or "--name=value". False with a
// message for an unknown option, a missing or bad value, or options that do not go together.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::string* error);

// The options of a page's address in the browser: "?scene=GameScene&song=3&autoplay" gives
// "--scene=GameScene", "--song=3", "--autoplay", each part percent-decoded ('+' a space) and
// handed to ParseAppOptions as it stands, so the page and the command line are one parser. The
// query may come with or without its '?'; empty parts are skipped. False with a message for a
// broken percent escape.
bool AddressArguments(std::string_view query, std::vector<std::string>& args, std::string* error);

// The usage text, one line per option.
std::string Usage();

}  // namespace app
