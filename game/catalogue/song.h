#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/fields.h"

// The JSON form of one catalogue entry, as the catalogue export writes it into "Databases/Games".
struct Song {
    std::string slug;
    std::string Name;
    std::string Description;
    std::string Icon;  // name of the icon picture, not the picture
    float duration = 0;
    float bpm = 0;
    bool isAd = false;
    bool isCoin = false;
    bool isGem = false;
    bool online = false;
    std::string difficulty;  // member name of the difficulty: "Training" ... "Insane"
    std::string mood;        // member name of the mood: "Happy" ... "Play"
    std::vector<int32_t> artists;
    std::vector<std::string> artistsSlugs;

    ZV_FIELDS(slug, Name, Description, Icon, duration, bpm, isAd, isCoin, isGem, online, difficulty,
              mood, artists, artistsSlugs)
};
