#include "engine/json/json_utility.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/compat/charconv.h"

namespace engine::json {

namespace {
// The decimals of a number of thousandths, ".5" for 500, "" for 0, the zeros at the end left out.
struct Decimals {
    char text[4];
    uint8_t length;
};
constexpr auto kDecimals = [] {
    std::array<Decimals, 1000> table{};
    for (int n = 1; n < 1000; ++n) {
        Decimals& d = table[static_cast<size_t>(n)];
        d.text[0] = '.';
        d.text[1] = static_cast<char>('0' + n / 100);
        d.text[2] = static_cast<char>('0' + n / 10 % 10);
        d.text[3] = static_cast<char>('0' + n % 10);
        d.length = n % 10 ? 4 : n % 100 ? 3 : 2;
    }
    return table;
}();

// Most numbers the game writes are times in whole milliseconds (chart times, lengths, scores'
// seconds): a double that is the nearest one to n / 1000 for an integer n. Its shortest text is
// n / 1000 written out with at most three decimals, and below 100,000 the fixed form is never
// longer than the scientific one, so this writes exactly what to_chars would, several times
// sooner. Returns null for any other value.
char* WriteThousandths(char* at, double v) {
    constexpr double kLimit = 100'000;
    if (!(v > -kLimit && v < kLimit) || v == 0) return nullptr;
    // Any integer near v × 1000 will do: the test below keeps only the exact one.
    const auto thousandths = static_cast<int64_t>(v * 1000 + (v < 0 ? -0.5 : 0.5));
    if (static_cast<double>(thousandths) / 1000 != v) return nullptr;
    uint64_t magnitude =
        thousandths < 0 ? static_cast<uint64_t>(-thousandths) : static_cast<uint64_t>(thousandths);
    if (thousandths < 0) *at++ = '-';
    at = std::to_chars(at, at + 8, magnitude / 1000).ptr;
    const Decimals& d = kDecimals[magnitude % 1000];
    std::memcpy(at, d.text, 4);  // the room is there; only `length` of it counts
    return at + d.length;
}

template <class F>
char* WriteShortest(char* at, F v) {
    // JSON has no NaN or infinity; a record holding one is a bug upstream, 0 keeps the document
    // valid.
    if (!std::isfinite(v)) v = 0;
    return engine::to_chars(at, at + kNumberRoom, v).ptr;
}
}  // namespace

char* WriteNumber(char* at, float v) { return WriteShortest(at, v); }
char* WriteNumber(char* at, double v) {
    char* end = WriteThousandths(at, v);
    return end ? end : WriteShortest(at, v);
}

std::string OutOfRange(const std::string& path, const nlohmann::json& j, int bits, bool isSigned) {
    return path + ": " + j.dump() + " is out of range for a " + std::to_string(bits) + "-bit " +
           (isSigned ? "integer" : "unsigned integer");
}

void AppendNumber(std::string& out, float v) {
    char buf[kNumberRoom];
    out.append(buf, WriteNumber(buf, v));
}
void AppendNumber(std::string& out, double v) {
    char buf[kNumberRoom];
    out.append(buf, WriteNumber(buf, v));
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
