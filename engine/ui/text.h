#pragma once
#include <optional>
#include <string>

#include "engine/ui/color_gradient.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A plain text. Arabic is shaped before it is written here, so the text is drawn left to right
// exactly as it stands.
class Text : public Graphic {
  public:
    void Accept(ComponentVisitor& v) const override { v.Visit(*this); }
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    float lineSpacing = 1;
    bool wrap = true;  // plain texts only: shaped text is broken into lines before shaping
    // Drawn over the glyphs, times `color`, when set; otherwise the text is one flat colour.
    std::optional<ColorGradient> colorGradientPreset;
};

}  // namespace engine
