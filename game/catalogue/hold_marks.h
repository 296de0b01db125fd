#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/level.h"

// Authoring: which notes of a chart are hold notes. The song sources list them by the moment their
// beat is heard and their lane; the chart marks a hold by a negative length value.
struct HoldMark {
    double timeSeconds = 0;
    int lane = 1;  // 1..4, the lane of note number 65, 67, 69 or 71
};

// The hold list of the content scripts: {"<slug>": [[timeSeconds, lane], ...], ...}.
bool ReadHoldMarks(std::string_view json, std::map<std::string, std::vector<HoldMark>>& out,
                   std::string* error = nullptr);

// Negates the length of the note each mark names: the entry of the mark's lane whose time is
// closest to the mark, within `toleranceSeconds` (chart times are whole milliseconds). Marking is
// idempotent. A mark that names no note is a content mistake: false and a message, and `level` is
// left unchanged.
bool MarkHolds(Level& level, const std::vector<HoldMark>& marks, std::string* error = nullptr,
               double toleranceSeconds = 0.002);
