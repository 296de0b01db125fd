/*
 * Holds the settings as one JSON object in memory, filled from a file and read by key through
 * typed getters. Load reads the file's text and hands it to LoadText, which parses it, checks each
 * value and installs the document; overrides then go through Set one by one. Loading has to come
 * before overriding or reading: until then the object is empty and Set refuses every key.
 */
#include "engine/settings.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/compat/charconv.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {
nlohmann::json settings = nlohmann::json::object();

// The pointer leads into the settings object itself, so it holds only until LoadText replaces that
// object; null means the key is absent.
const nlohmann::json* Find(const std::string& key) {
    auto it = settings.find(key);
    return it == settings.end() ? nullptr : &*it;
}

constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();

std::string IntRange() {
    return "a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
           std::to_string(std::numeric_limits<int>::max());
}

// NaN fails the floor comparison and an infinity fails a bound. 3.0 passes; 3.5 does not, since
// its floor is 3.
bool FitsInt(double d) { return d == std::floor(d) && d >= kIntMin && d <= kIntMax; }

// The parser's text says where the file breaks ("line 3, column 1: ..."); its
// "[json.exception...]" prefix means nothing to whoever edits the file.
std::string WithoutPrefix(std::string why) {
    if (const auto close = why.find("] ");
        why.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        why.erase(0, close + 2);
    return why;
}
}  // namespace

bool Settings::LoadText(const std::string& text, const std::string& sourceName,
                        const std::vector<std::string>& overrides, std::string* error) {
    nlohmann::json j;
    // The key being read, so that a value the parser gives up on (a number too large for a
    // double) can be named.
    std::string readingKey;
    // Depth 1 is a key of the outermost object; a key nested deeper leaves the outer setting's
    // name in place. Returning true keeps what was parsed, as false would drop it.
    auto noteKey = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key)
            readingKey = parsed.get<std::string>();
        return true;
    };
    try {
        j = nlohmann::json::parse(text, noteKey);
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = sourceName + ": not valid JSON: " + WithoutPrefix(e.what());
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Before any key the fault is the file's own: it is no object of settings at all.
        if (error)
            *error = sourceName +
                     (readingKey.empty() ? ": not a JSON object of settings: "
                                         : ": setting \"" + readingKey + "\": ") +
                     WithoutPrefix(e.what());
        return false;
    }
    if (!j.is_object()) {
        if (error) *error = sourceName + ": expected one JSON object of settings";
        return false;
    }
    for (auto& [key, value] : j.items()) {
        if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
            if (error)
                *error =
                    sourceName + ": setting \"" + key + "\" must be a string, number or boolean";
            return false;
        }
        // A whole number is an int setting; one past an int cannot be read as one.
        if (value.is_number_integer() && !FitsInt(value.get<double>())) {
            if (error)
                *error = sourceName + ": setting \"" + key + "\" is " + value.dump() + ", not " +
                         IntRange();
            return false;
        }
    }
    // Installed only after the checks above, so a rejected document leaves the previous settings
    // alone. It must precede the overrides, which Set matches against its keys and types; a
    // refused override returns false with the new document and the earlier overrides in place.
    settings = std::move(j);
    for (const auto& o : overrides) {
        // Splits at the first equals sign, so a=b=c gives key a and value b=c; a= gives an empty
        // value, and =c is refused for want of a key.
        auto eq = o.find('=');
        if (eq == std::string::npos || eq == 0) {
            if (error) *error = "--set " + o + ": expected key=value";
            return false;
        }
        std::string message;
        if (!Set(o.substr(0, eq), o.substr(eq + 1), &message)) {
            if (error) *error = "--set " + o + ": " + message;
            return false;
        }
    }
    return true;
}

bool Settings::Load(const std::string& path, const std::vector<std::string>& overrides,
                    std::string* error) {
    auto text = ReadFile(path);
    if (!text) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    return LoadText(*text, path, overrides, error);
}

bool Settings::Has(const std::string& key) { return Find(key) != nullptr; }

// The type of the current value decides how the text is read, so a setting keeps its type through
// repeated overrides.
bool Settings::Set(const std::string& key, const std::string& value, std::string* error) {
    auto* current = Find(key);
    if (!current) {
        if (error) *error = "unknown setting \"" + key + "\"";
        return false;
    }
    if (current->is_boolean()) {
        if (value != "true" && value != "false") {
            if (error) *error = "setting \"" + key + "\" takes true or false";
            return false;
        }
        settings[key] = value == "true";
    } else if (current->is_number()) {
        double d = 0;
        auto [end, ec] = engine::from_chars(value.data(), value.data() + value.size(), d);
        // The whole text has to be consumed: 12px stops at the p and is refused.
        if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(d)) {
            if (error) *error = "setting \"" + key + "\" takes a number";
            return false;
        }
        if (current->is_number_integer()) {
            if (!FitsInt(d)) {
                if (error) *error = "setting \"" + key + "\" takes " + IntRange();
                return false;
            }
            // Stored as an int so the next Set still applies the whole-number rule: 1e3 becomes
            // 1000, while 2.5 was refused above.
            settings[key] = static_cast<int>(d);
        } else {
            settings[key] = d;
        }
    } else {
        settings[key] = value;
    }
    return true;
}

std::string Settings::GetString(const std::string& key) {
    auto* v = Find(key);
    assert(v && "setting missing from settings.json");
    if (!v) return {};
    // A number or boolean comes back as its JSON text, such as 5 or true.
    return v->is_string() ? v->get<std::string>() : v->dump();
}

double Settings::GetNumber(const std::string& key) {
    auto* v = Find(key);
    assert(v && v->is_number());
    return v && v->is_number() ? v->get<double>() : 0.0;
}

// Goes through GetNumber, so 2.0 reads as 2. With asserts compiled out a missing key gives 0
// there, which fits, so the message below can dereference what Find returns.
int Settings::GetInt(const std::string& key) {
    const double d = GetNumber(key);
    if (FitsInt(d)) return static_cast<int>(d);
    // Only a setting the file writes with a fraction or an exponent gets here (whole numbers are
    // checked when the file is read), and no int can stand for it.
    std::fprintf(stderr, "zarvello: setting \"%s\" is %s, not %s\n", key.c_str(),
                 Find(key)->dump().c_str(), IntRange().c_str());
    std::exit(2);
}

bool Settings::GetBool(const std::string& key) {
    auto* v = Find(key);
    assert(v && v->is_boolean());
    return v && v->is_boolean() && v->get<bool>();
}

}  // namespace engine
