#pragma once
#include "platform/panels/palette.h"

// The scenes reach the game's colours as palette::kInk, palette::kPink...
namespace scenes {
namespace palette = platform::palette;
}  // namespace scenes
