#include "engine/web/web_transfer.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace engine {
namespace {

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters a URL path may hold as they are (unreserved, sub-delimiters, ':', '@', '/').
bool StaysInPath(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || byte <= 0x20 || byte == 0x7F) return false;
    // '%' is not in this list and so counts as allowed; EscapeFileUrl has to test for it
    // separately.
    return std::string_view("\"#<>?[\\]^`{|}").find(c) == std::string_view::npos;
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEscaped(std::string& out, char c) {
    char hex[4];
    // The cast keeps a byte such as 0xC3 from being sign-extended and printed as more than two
    // digits, which the four-byte buffer could not hold.
    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
    out += hex;
}

}  // namespace

std::string FileUrl(std::string_view absolutePath) {
    std::string url = "file://";
    url.reserve(url.size() + absolutePath.size() * 3);
    for (char c : absolutePath) {
        if (IsUnreserved(c) || c == '/')  // '/' separates the names; it is no part of one
            url.push_back(c);
        else
            AppendEscaped(url, c);
    }
    return url;
}

std::string EscapeFileUrl(const std::string& url) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size() || url.compare(0, kScheme.size(), kScheme) != 0) return url;
    std::string escaped(kScheme);
    for (size_t i = kScheme.size(); i < url.size(); ++i) {
        const char c = url[i];
        const bool startsEscape =
            c == '%' && i + 2 < url.size() && IsHexDigit(url[i + 1]) && IsHexDigit(url[i + 2]);
        if ((c != '%' && StaysInPath(c)) || startsEscape) {
            escaped.push_back(c);
        } else {
            AppendEscaped(escaped, c);
        }
    }
    return escaped;
}

}  // namespace engine
