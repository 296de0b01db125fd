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
    return std::string_view("\"#<>?[\\]^`{|}").find(c) == std::string_view::npos;
}

}  // namespace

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
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            escaped += hex;
        }
    }
    return escaped;
}

}  // namespace engine
