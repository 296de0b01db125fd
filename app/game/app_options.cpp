/*
 * Turns the command line, or the query of a browser page, into AppOptions. One table drives both
 * parsing and the usage text: ParseAppOptions finds an option's row by name, and the row's `apply`
 * checks the value and stores it. AddressArguments only rewrites a query into arguments of the
 * same form. Combinations are checked once all arguments are stored, so the order in which options
 * are given does not affect those checks.
 */
#include "app/game/app_options.h"

#include <cmath>
#include <string_view>

#include "engine/compat/charconv.h"

namespace app {
namespace {

using Value = std::optional<std::string>;

bool ParseSeconds(const std::string& text, double& out, std::string* error) {
    double v = 0;
    auto [end, ec] = engine::from_chars(text.data(), text.data() + text.size(), v);
    // The parse must reach the end of the text, so "5s" is refused. NaN would slip past `v < 0`,
    // which is why isfinite is tested as well.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0) {
        if (error) *error = "expected a number of seconds, not \"" + text + "\"";
        return false;
    }
    out = v;
    return true;
}

bool ParseLevelId(const std::string& text, int& out, std::string* error) {
    int id = 0;
    auto [end, ec] = engine::from_chars(text.data(), text.data() + text.size(), id);
    // "3.5" stops at the dot and is refused for its leftover text; "-1" parses whole and is
    // refused by the sign check.
    if (ec != std::errc() || end != text.data() + text.size() || id < 0) {
        if (error) *error = "expected a level id (0, 1, 2...), not \"" + text + "\"";
        return false;
    }
    out = id;
    return true;
}

// Writes straight into `out`, which may therefore hold a refused value after false; the canvas
// bounds are left to ParseTap.
bool ParseCoordinate(std::string_view text, float& out) {
    auto [end, ec] = engine::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "X,Y@S": canvas units and seconds; the point must lie on the 1080 x 1920 canvas.
bool ParseTap(const std::string& text, ScriptedTap& tap, std::string* error) {
    const size_t comma = text.find(','), at = text.find('@');
    std::string why;
    // An '@' before the comma has to be caught here, or the unsigned length `at - comma - 1` below
    // would wrap around.
    if (comma == std::string::npos || at == std::string::npos || at < comma) {
        why = "expected X,Y@S";
    } else if (!ParseCoordinate(std::string_view(text).substr(0, comma), tap.x) ||
               !ParseCoordinate(std::string_view(text).substr(comma + 1, at - comma - 1), tap.y)) {
        why = "X and Y must be numbers of canvas units";
    } else if (std::fabs(tap.x) > 540 || std::fabs(tap.y) > 960) {
        // The origin is the centre, so the limits are half of 1080 and half of 1920; a point
        // exactly on the edge passes.
        why = "the point is off the canvas (X from -540 to 540, Y from -960 to 960)";
    } else if (!ParseSeconds(text.substr(at + 1), tap.atSeconds, nullptr)) {
        why = "S must be a number of seconds";
    }
    // `tap` may be partly filled when this is not reached, so the caller keeps it only on true.
    if (why.empty()) return true;
    if (error) *error = why + ", not \"" + text + "\"";
    return false;
}

// "WxH" in pixels, each side from 90 to 4096.
bool ParseSize(const std::string& text, int& width, int& height, std::string* error) {
    const size_t x = text.find('x');
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    // Without an 'x' the position is npos and the pointers built from it would be invalid, so both
    // sides are parsed only inside this test. "540x960x2" fails because the height stops at the
    // second 'x', short of the end.
    if (x != std::string::npos) {
        auto [wEnd, wEc] = engine::from_chars(text.data(), text.data() + x, w);
        auto [hEnd, hEc] = engine::from_chars(text.data() + x + 1, end, h);
        if (wEc == std::errc() && hEc == std::errc() && wEnd == text.data() + x && hEnd == end &&
            w >= 90 && w <= 4096 && h >= 90 && h <= 4096) {
            // Both sides are stored together, so a refused size leaves the earlier one whole.
            width = w;
            height = h;
            return true;
        }
    }
    if (error)
        *error = "expected WIDTHxHEIGHT in pixels, each from 90 to 4096, not \"" + text + "\"";
    return false;
}

// Catches "--name=" and an empty argument, which both arrive as a present but empty value.
bool NonEmpty(const std::string& text, std::string* error) {
    if (!text.empty()) return true;
    if (error) *error = "expected a value";
    return false;
}

// Rows that take a value dereference `v` unchecked: ParseAppOptions never applies a Takes::Value
// row without one. A row added here is found by the parser and listed by Usage with no further
// change.
std::vector<OptionSpec> MakeTable() {
    using Takes = OptionSpec::Takes;
    return {
        {"data-dir", Takes::Value, "DIR",
         "the player's data folder (save file, progress, downloads)",
         [](AppOptions& o, const Value& v, std::string* e) {
             // The comma expression stores the value and yields true, and it runs only when the
             // check before && has passed. The other rows use the same form.
             return NonEmpty(*v, e) && (o.dataDir = *v, true);
         }},
        {"cache-dir", Takes::Value, "DIR", "the folder for throw-away files (shared screenshots)",
         [](AppOptions& o, const Value& v, std::string* e) {
             return NonEmpty(*v, e) && (o.cacheDir = *v, true);
         }},
        {"scene", Takes::Value, "NAME",
         "the first scene (IntroScene, MenuScene or GameScene; default IntroScene)",
         [](AppOptions& o, const Value& v, std::string* e) {
             // Any name that isn't empty is accepted here; it is not compared with the three in
             // the help text.
             return NonEmpty(*v, e) && (o.scene = *v, true);
         }},
        {"song", Takes::Value, "ID", "the song to select: its level id, counted from 0",
         [](AppOptions& o, const Value& v, std::string* e) {
             int id = 0;
             return ParseLevelId(*v, id, e) && (o.song = id, true);
         }},
        {"choose", Takes::Value, "LEVEL",
         "in the menu, press the row of that level id (scrolling to it as a finger would)",
         [](AppOptions& o, const Value& v, std::string* e) {
             int id = 0;
             return ParseLevelId(*v, id, e) && (o.choose = id, true);
         }},
        {"tap", Takes::Value, "X,Y@S",
         "a finger taps canvas point X,Y (origin at the centre, y up) at S seconds (may be "
         "repeated)",
         [](AppOptions& o, const Value& v, std::string* e) {
             ScriptedTap tap;
             return ParseTap(*v, tap, e) && (o.taps.push_back(tap), true);
         }},
        {"add-song", Takes::Value, "FILE",
         "add a song file of your own (MP3) to your songs, charted on this device, as the menu's "
         "add-song button does; its level id follows the last of the catalogue",
         [](AppOptions& o, const Value& v, std::string* e) {
             return NonEmpty(*v, e) && (o.addSong = *v, true);
         }},
        {"replay", Takes::Value, "FILE",
         "play a recorded replay: its song is started and its touches come at their song times "
         "(Replays/ in the data folder keeps the last of each song)",
         [](AppOptions& o, const Value& v, std::string* e) {
             return NonEmpty(*v, e) && (o.replayPath = *v, true);
         }},
        {"headless", Takes::Nothing, "",
         "no window and no sound: 60 frames per simulated second, as fast as possible",
         [](AppOptions& o, const Value&, std::string*) { return o.headless = true; }},
        {"seconds", Takes::Value, "S", "stop after S seconds (simulated when headless)",
         [](AppOptions& o, const Value& v, std::string* e) {
             // `secondsGiven` tells "--seconds 0" from no --seconds, since both leave `seconds` at
             // 0.
             return ParseSeconds(*v, o.seconds, e) && (o.secondsGiven = true);
         }},
        {"screenshot", Takes::Value, "FILE", "save a frame as PNG (see --at)",
         [](AppOptions& o, const Value& v, std::string* e) {
             return NonEmpty(*v, e) && (o.screenshotPath = *v, true);
         }},
        {"at", Takes::Value, "S",
         "the time of the --screenshot frame, in seconds (default: the first frame)",
         [](AppOptions& o, const Value& v, std::string* e) {
             // The flag lets CheckTogether notice "--at 0", whose time equals the default.
             o.screenshotAtGiven = true;
             return ParseSeconds(*v, o.screenshotAtSeconds, e);
         }},
        {"size", Takes::Value, "WxH",
         "the window's or the headless picture's size in pixels (default 540x960; a taller "
         "screen, up to 9:21, shows more of the stage)",
         [](AppOptions& o, const Value& v, std::string* e) {
             return ParseSize(*v, o.width, o.height, e);
         }},
        {"set", Takes::Value, "key=value",
         "override a setting of assets/settings.json (may be repeated)",
         [](AppOptions& o, const Value& v, std::string* e) {
             // An empty value has no '=', so the first test ends the check before front() could
             // touch an empty string. "key=" passes, with nothing after the '='.
             if (v->find('=') == std::string::npos || v->front() == '=') {
                 if (e) *e = "expected key=value, not \"" + *v + "\"";
                 return false;
             }
             o.settings.push_back(*v);
             return true;
         }},
        {"autoplay", Takes::OptionalValue, "MODE",
         "a bot plays the song: every tap note, or miss:K (leaves every K-th note), or offset:MS "
         "(taps MS ms late)",
         [](AppOptions& o, const Value& v, std::string*) {
             // A bare --autoplay stores an empty string, which still counts as present, unlike the
             // unset optional of a run without the option. The mode's text is not checked here.
             return o.autoplay = v.value_or(""), true;
         }},
        {"report", Takes::Value, "FILE", "on exit, write the song's result and the profile as JSON",
         [](AppOptions& o, const Value& v, std::string* e) {
             return NonEmpty(*v, e) && (o.reportPath = *v, true);
         }},
        {"help", Takes::Nothing, "", "show this text",
         [](AppOptions& o, const Value&, std::string*) { return o.help = true; }},
    };
}

// Names must match exactly, with no abbreviations. The pointer stays valid because the table is
// static and const.
const OptionSpec* Find(const std::string& name) {
    for (const OptionSpec& spec : OptionTable())
        if (spec.name == name) return &spec;
    return nullptr;
}

// Options that only make sense together.
bool CheckTogether(const AppOptions& o, std::string* error) {
    if (o.screenshotAtGiven && o.screenshotPath.empty()) {
        if (error) *error = "--at needs --screenshot FILE";
        return false;
    }
    // Without --seconds the end is not known here, so nothing is compared. With "--seconds 2",
    // "--at 2" passes and "--at 2.5" is refused.
    if (!o.screenshotPath.empty() && o.secondsGiven && o.screenshotAtSeconds > o.seconds) {
        if (error) *error = "--at is after the end of the run (--seconds)";
        return false;
    }
    // A replay plays its own song in the game scene, and no one else touches it.
    if (!o.replayPath.empty()) {
        // Names the first conflict found, in this order. The optionals are tested for presence, so
        // "--song 0" and a bare --autoplay count as given. IntroScene is the default and cannot be
        // told from a missing --scene, so it is let through.
        const char* other = o.autoplay                                            ? "--autoplay"
                            : !o.taps.empty()                                     ? "--tap"
                            : o.choose                                            ? "--choose"
                            : o.song                                              ? "--song"
                            : (o.scene != "IntroScene" && o.scene != "GameScene") ? "--scene"
                                                                                  : nullptr;
        if (other) {
            if (error)
                *error = std::string("--replay plays its own song alone: leave out ") + other;
            return false;
        }
    }
    return true;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the rows' addresses may be
// held.
const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = MakeTable();
    return table;
}

// Values are stored as they are read, so `options` may be partly changed on false. A repeated
// option replaces its earlier value, except --tap and --set, which append.
bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& options,
                     std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            if (error) *error = "unexpected argument \"" + arg + "\"";
            return false;
        }
        const size_t eq = arg.find('=');
        // For "--seconds=2.5" the '=' is at 9, so the name is the 7 characters from position 2.
        // Only the first '=' splits, so "--set=key=value" keeps "key=value" whole.
        const std::string name =
            arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionSpec* spec = Find(name);
        if (!spec) {
            if (error) *error = "unknown option --" + name;
            return false;
        }
        // Stays unset for an option without a value and for a bare optional one. "--autoplay
        // miss:3" therefore leaves "miss:3" to be refused as an unexpected argument.
        Value value;
        if (eq != std::string::npos) {
            if (spec->takes == OptionSpec::Takes::Nothing) {
                if (error) *error = "--" + name + " takes no value";
                return false;
            }
            value = arg.substr(eq + 1);
        } else if (spec->takes == OptionSpec::Takes::Value) {
            if (i + 1 >= args.size()) {
                if (error) *error = "--" + name + " needs a value (" + spec->valueName + ")";
                return false;
            }
            // Advancing `i` keeps the loop from reading the value as an option. The next argument
            // is taken whatever it looks like, even with leading dashes.
            value = args[++i];
        }
        // The rows write their message without the option's name, so it is collected here and
        // prefixed below.
        std::string message;
        if (!spec->apply(options, value, &message)) {
            if (error) *error = "--" + name + ": " + message;
            return false;
        }
    }
    if (!CheckTogether(options, error)) return false;
    // Must follow CheckTogether, which still needs the scene as it was asked for.
    if (!options.replayPath.empty()) options.scene = "GameScene";
    return true;
}

// Appends to `args`; on false, the parts decoded before the broken one are already in it.
bool AddressArguments(std::string_view query, std::vector<std::string>& args, std::string* error) {
    if (query.starts_with('?')) query.remove_prefix(1);
    auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        // Drops the part and its '&', or all that is left for the last part, so each round
        // shortens the query and the loop ends.
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        if (part.empty()) continue;
        // The query is split at '&' before decoding, so "%26" can put a '&' inside a value. A
        // decoded "%3D" is an ordinary '=' by the time ParseAppOptions looks for one.
        std::string arg = "--";
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '+') {
                arg.push_back(' ');
            } else if (part[i] != '%') {
                arg.push_back(part[i]);
            } else if (i + 2 < part.size() && hex(part[i + 1]) >= 0 && hex(part[i + 2]) >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, a '/'. The two digits are skipped here and the '%'
                // by the loop's own step.
                arg.push_back(static_cast<char>(hex(part[i + 1]) * 16 + hex(part[i + 2])));
                i += 2;
            } else {
                // Reached when fewer than two characters follow the '%', as in "a%4", or when
                // either is not a hex digit.
                if (error) *error = "broken %-escape in the address: \"" + std::string(part) + "\"";
                return false;
            }
        }
        args.push_back(std::move(arg));
    }
    return true;
}

std::string Usage() {
    std::string out = "usage: zarvello [options]\n\noptions:\n";
    for (const OptionSpec& spec : OptionTable()) {
        std::string head = "  --" + spec.name;
        if (spec.takes == OptionSpec::Takes::Value) head += " " + spec.valueName;
        if (spec.takes == OptionSpec::Takes::OptionalValue) head += "[=" + spec.valueName + "]";
        // Help texts start at column 26. "  --seconds S" is 13 characters and is padded; a head of
        // 26 or more would touch its help, so the help moves to an indented line below.
        if (head.size() < 26)
            head.resize(26, ' ');
        else
            head += "\n" + std::string(26, ' ');
        out += head + spec.help + "\n";
    }
    return out;
}

}  // namespace app
