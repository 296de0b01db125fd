#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui/color_gradient.h"

// A fixed greeting or cheer that changes from one visit to the next: when it starts, one of its
// texts, drawn at random, goes into the right-to-left text on its object, coloured with one of its
// gradients, drawn separately.
class RandomArabicText : public engine::Component {
  public:
    std::vector<std::string> arabicText;           // in reading order; shaped by the widget
    std::vector<engine::ColorGradient> gradiants;  // presets of the right-to-left text

    void Start() override;
};
