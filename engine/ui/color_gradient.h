#pragma once
#include "engine/math.h"

namespace engine {

// The colours of a text's four corners, blended across each glyph and multiplied with the text's
// own colour: a title that runs from gold at the top to orange at the bottom.
struct ColorGradient {
    Color topLeft = Color::White();
    Color topRight = Color::White();
    Color bottomLeft = Color::White();
    Color bottomRight = Color::White();

    constexpr bool operator==(const ColorGradient&) const = default;
    static constexpr ColorGradient Vertical(Color top, Color bottom) {
        return {top, top, bottom, bottom};
    }
};

}  // namespace engine
