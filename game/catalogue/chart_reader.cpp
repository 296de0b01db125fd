#include "game/catalogue/chart_reader.h"

#include <simdjson.h>

#include <cstdlib>
#include <string_view>

namespace chart_reader {

const char* ActiveName() {
    // Made once: simdjson's own check of the CPU ("haswell" and "icelake" both have AVX2), unless
    // ZARVELLO_CHART_READER=portable asks for the portable build (a machine or emulator whose
    // CPU reports more than it runs, and the tests of that build).
#ifdef ZV_CHART_READER_AVX2
    static const char* const name = [] {
        const char* asked = std::getenv("ZARVELLO_CHART_READER");
        if (asked && std::string_view(asked) == "portable") return "portable";
        const std::string cpu = simdjson::get_active_implementation()->name();
        return cpu == "haswell" || cpu == "icelake" ? "avx2" : "portable";
    }();
    return name;
#else
    return "portable";  // a target with no AVX2 build (not an x86-64)
#endif
}

bool Read(std::string_view text, size_t readable, Level& level, BadNote& badNote,
          std::string& error) {
#ifdef ZV_CHART_READER_AVX2
    static const bool avx2 = std::string_view(ActiveName()) == "avx2";
    if (avx2) return avx2::Read(text, readable, level, badNote, error);
#endif
    return portable::Read(text, readable, level, badNote, error);
}

}  // namespace chart_reader
