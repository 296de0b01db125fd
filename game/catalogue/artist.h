#pragma once
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace ArtistsSystem {

// One performer or producer of the catalogue's songs. A plain value, read as a copy.
struct Artist {
    std::string slug;
    std::string name;
    std::string channelLink;
    bool isProducer = false;
    std::vector<engine::SpritePtr> Icon;   // the end-of-song screen picks one of these
    std::vector<std::string> description;  // lines of text
};

}  // namespace ArtistsSystem
