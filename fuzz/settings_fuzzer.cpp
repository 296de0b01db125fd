// The settings file with `--set` overrides: the input is the file's text, then after a NUL byte
// one override per line. Any of it is taken or refused with a message, never an abort, and a
// number that was taken can be read.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);
    std::vector<std::string> overrides;
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            overrides.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    std::string error;
    if (!engine::Settings::LoadText(std::string(text), "settings.json", overrides, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused settings file says why");
        return 0;
    }
    for (const std::string& o : overrides) {
        const std::string key = o.substr(0, o.find('='));
        FUZZ_CHECK(engine::Settings::Has(key), "an override changes a key the file has");
        (void)engine::Settings::GetString(key);
    }
    return 0;
}
