#pragma once
#include <string>

#include "engine/sprite.h"

namespace platform::social {

// A Graph picture answer is a PNG file.
bool IsPicture(const std::string& bytes);
// Keeps the picture in the temporary cache folder and returns it as a sprite, or null (and why)
// when it is no PNG of at most 2048 x 2048 pixels, does not decode (a damaged or cut body), or
// cannot be written.
engine::SpritePtr KeepPicture(const std::string& bytes, std::string* why);

}  // namespace platform::social
