#include "engine/json/json_utility.h"

#include <cmath>
#include <cstdio>

#include "engine/compat/charconv.h"

namespace engine::json {

namespace {
template <class F>
void AppendShortest(std::string& out, F v) {
    // JSON has no NaN or infinity; a record holding one is a bug upstream, 0 keeps the document
    // valid.
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto [end, ec] = engine::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}
}  // namespace

std::string OutOfRange(const std::string& path, const nlohmann::json& j, int bits, bool isSigned) {
    return path + ": " + j.dump() + " is out of range for a " + std::to_string(bits) + "-bit " +
           (isSigned ? "integer" : "unsigned integer");
}

void AppendNumber(std::string& out, float v) { AppendShortest(out, v); }
void AppendNumber(std::string& out, double v) { AppendShortest(out, v); }

void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace engine::json
