#include "game/catalogue/chart_reader.h"

#include <simdjson.h>

namespace chart_reader {

bool Read(std::string_view text, Level& level, BadNote& badNote, std::string& error) {
    // simdjson's own check of the CPU, made once: "haswell" and "icelake" both have AVX2.
    static const bool hasAvx2 = [] {
        const std::string name = simdjson::get_active_implementation()->name();
        return name == "haswell" || name == "icelake";
    }();
    return hasAvx2 ? avx2::Read(text, level, badNote, error)
                   : portable::Read(text, level, badNote, error);
}

}  // namespace chart_reader
