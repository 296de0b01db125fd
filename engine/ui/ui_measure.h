#pragma once
#include <string>
#include <vector>

namespace engine {

class World;

// The smallest text and the smallest button a player sees on the screen as it is now, in canvas
// units: a text's font size, a button's shorter side. Only what shows counts: active, enabled,
// not faded out, with its centre on the shown canvas (pieces parked beside the screen for an
// entrance do not), and, for a button, one that takes a touch, over its own rectangle and those
// of its children that take touches for it.
struct UiSmallest {
    float textSize = 0;    // 0 when no text shows
    std::string text;      // the object's path, and its text
    float buttonSide = 0;  // 0 when no button shows
    std::string button;    // the object's path
    // Each text and button under the least sizes asked for, with its size.
    std::vector<std::string> under;
};

UiSmallest MeasureSmallest(const World& world, float leastText = 0, float leastButtonSide = 0);

}  // namespace engine
