#include "engine/json/json_utility.h"

#include <cmath>
#include <cstdio>

#include "engine/compat/charconv.h"

namespace engine::json {

namespace {
// Most numbers the game writes are times in whole milliseconds (chart times, lengths, scores'
// seconds): a double that is the nearest one to n / 1000 for an integer n. Its shortest text is
// n / 1000 written out with at most three decimals, and below 100,000 the fixed form is never
// longer than the scientific one, so this writes exactly what to_chars would, several times
// sooner. Returns false for any other value.
bool AppendThousandths(std::string& out, double v) {
    constexpr double kLimit = 100'000;
    if (!(v > -kLimit && v < kLimit) || v == 0) return false;
    // Any integer near v × 1000 will do: the test below keeps only the exact one.
    const auto thousandths = static_cast<int64_t>(v * 1000 + (v < 0 ? -0.5 : 0.5));
    if (static_cast<double>(thousandths) / 1000 != v) return false;
    char buf[24];
    char* p = buf;
    uint64_t magnitude =
        thousandths < 0 ? static_cast<uint64_t>(-thousandths) : static_cast<uint64_t>(thousandths);
    if (thousandths < 0) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, magnitude / 1000).ptr;
    if (uint64_t fraction = magnitude % 1000) {
        char digits[3] = {static_cast<char>('0' + fraction / 100),
                          static_cast<char>('0' + fraction / 10 % 10),
                          static_cast<char>('0' + fraction % 10)};
        int count = 3;
        while (digits[count - 1] == '0') --count;
        *p++ = '.';
        for (int i = 0; i < count; ++i) *p++ = digits[i];
    }
    out.append(buf, p);
    return true;
}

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
void AppendNumber(std::string& out, double v) {
    if (!AppendThousandths(out, v)) AppendShortest(out, v);
}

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
