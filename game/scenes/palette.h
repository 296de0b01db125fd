#pragma once
#include "engine/math.h"

// The colours the game's panels share (the song's panels, the intro, its tutorial and options,
// the loading panel, the social popup): dark ink on bright buttons, pink, cyan and green.
namespace scenes::palette {

inline constexpr engine::Color kInk = engine::Color::Rgb(20, 10, 40);
inline constexpr engine::Color kPink = engine::Color::Rgb(255, 64, 160);
inline constexpr engine::Color kCyan = engine::Color::Rgb(40, 200, 255);
inline constexpr engine::Color kGreen = engine::Color::Rgb(80, 230, 120);

}  // namespace scenes::palette
