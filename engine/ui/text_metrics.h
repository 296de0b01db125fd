#pragma once
#include <functional>
#include <string_view>

namespace engine {

// How wide a text is drawn, for widgets that break their own lines: right-to-left text must break
// in reading order, before it is shaped, so it cannot leave the breaking to the drawing. The
// backend that draws texts installs its fonts' measure here; headless runs have none, and the
// widget then estimates.
struct TextMetrics {
    // Width in canvas units of one shaped line drawn at `fontSize` canvas units.
    using LineWidth = std::function<float(std::string_view shapedLine, float fontSize, bool bold)>;
    static inline LineWidth lineWidth;
};

}  // namespace engine
