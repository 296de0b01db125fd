// The Arabic shaper: the first byte chooses the options, the rest is the text. Any bytes give
// valid UTF-8 with the same lines, without the fillers FriBidi leaves beside ligatures.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/arabic/shaper.h"
#include "platform/arabic/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool showTashkeel = data[0] & 1;
    const bool useHinduNumbers = data[0] & 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string shaped = platform::arabic::Fix(text, showTashkeel, useHinduNumbers);
    const std::u32string points = platform::arabic::DecodeUtf8(shaped);
    const std::u32string given = platform::arabic::DecodeUtf8(text);
    FUZZ_CHECK(platform::arabic::EncodeUtf8(points) == shaped, "valid UTF-8");
    FUZZ_CHECK(std::count(points.begin(), points.end(), U'\uFEFF') <=
                   std::count(given.begin(), given.end(), U'\uFEFF'),
               "no filler beside a ligature");
    FUZZ_CHECK(std::count(shaped.begin(), shaped.end(), '\n') ==
                   std::count(text.begin(), text.end(), '\n'),
               "line by line, every line kept");
    if (useHinduNumbers)
        FUZZ_CHECK(std::none_of(points.begin(), points.end(),
                                [](char32_t c) { return c >= U'0' && c <= U'9'; }),
                   "every digit Arabic-Indic");
    return 0;
}
