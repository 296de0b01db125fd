// The chart document's writer, apart from its reader: the MIDI import links the writer alone.
#include "engine/json/json_utility.h"
#include "game/catalogue/level.h"

std::string WriteLevelJson(const Level& level) {
    std::string out;
    // Room for a note's number and two times of whole milliseconds ("123.456"), so that a long
    // chart is written without growing the text again and again.
    out.reserve(64 + 2 * level.slug.size() + 24 * level.noteNumbers.size());
    engine::json::AppendValue(out, level);
    return out;
}
