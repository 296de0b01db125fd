#include "game/catalogue/chart_reader.h"

#include <simdjson.h>

#include <cstdlib>
#include <string_view>

namespace chart_reader {

const char* ActiveName() {
#ifdef __EMSCRIPTEN__
    return "portable";  // WebAssembly has no AVX2 build
#else
    // Made once: simdjson's own check of the CPU ("haswell" and "icelake" both have AVX2), unless
    // ZARVELLO_CHART_READER=portable asks for the portable build (a machine or emulator whose
    // CPU reports more than it runs, and the tests of that build).
    static const char* const name = [] {
        const char* asked = std::getenv("ZARVELLO_CHART_READER");
        if (asked && std::string_view(asked) == "portable") return "portable";
        const std::string cpu = simdjson::get_active_implementation()->name();
        return cpu == "haswell" || cpu == "icelake" ? "avx2" : "portable";
    }();
    return name;
#endif
}

bool Read(std::string_view text, Level& level, BadNote& badNote, std::string& error) {
#ifdef __EMSCRIPTEN__
    return portable::Read(text, level, badNote, error);
#else
    static const bool avx2 = std::string_view(ActiveName()) == "avx2";
    return avx2 ? avx2::Read(text, level, badNote, error)
                : portable::Read(text, level, badNote, error);
#endif
}

}  // namespace chart_reader
