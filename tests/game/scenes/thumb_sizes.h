#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/ui/ui_measure.h"
#include "engine/world.h"

// What a thumb and an eye need on a 412 CSS pixel wide phone, where the canvas's 1080 units
// across make 412 pixels: text of at least 12 pixels, buttons of at least 44 x 44.
inline constexpr float kCssPixelsPerCanvasUnit = 412.0f / 1080.0f;
inline constexpr float kLeastTextSize = 12 / kCssPixelsPerCanvasUnit;    // canvas units
inline constexpr float kLeastButtonSide = 44 / kCssPixelsPerCanvasUnit;  // canvas units

// Every text and button showing on the screen is large enough; the smallest of each is printed
// in CSS pixels.
inline void ExpectMadeForAThumb(const engine::World& world, const std::string& screen) {
    const engine::UiSmallest s = engine::MeasureSmallest(world, kLeastTextSize, kLeastButtonSide);
    std::printf("%s: smallest text %.1f px (%s), smallest button %.1f px (%s)\n", screen.c_str(),
                s.textSize * kCssPixelsPerCanvasUnit, s.text.c_str(),
                s.buttonSide * kCssPixelsPerCanvasUnit, s.button.c_str());
    for (const std::string& small : s.under) ADD_FAILURE() << screen << ": " << small;
}
