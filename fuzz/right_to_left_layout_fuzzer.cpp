// The right-to-left text widget's layout: the first byte is the width (0: no breaking), the rest
// the text. Every line is valid UTF-8, and a line wider than the width is a single word.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/arabic/right_to_left_layout.h"
#include "platform/arabic/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const float maxWidth = static_cast<float>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // One unit per character, as a monospaced font would measure it.
    auto measure = [](std::string_view line) {
        return static_cast<float>(platform::arabic::DecodeUtf8(line).size());
    };
    const auto lines = platform::arabic::LayoutRightToLeft(text, maxWidth, measure, data[0] & 1);
    for (const std::string& line : lines) {
        FUZZ_CHECK(platform::arabic::EncodeUtf8(platform::arabic::DecodeUtf8(line)) == line,
                   "valid UTF-8");
        if (maxWidth > 0 && measure(line) > maxWidth)
            FUZZ_CHECK(line.find(' ') == std::string::npos, "only a single word passes the width");
    }
    return 0;
}
