#pragma once
#include <cstdint>
#include <vector>

#include "engine/json/fields.h"

// What the player has achieved and unlocked per song: six parallel lists, entry k of each
// belonging to the song whose level id is id[k]. A song without an entry counts as never played,
// not favourite, not unlocked and not stored.
struct Progress {
    std::vector<int32_t> id;     // level ids, at most one entry per song
    std::vector<int32_t> stars;  // best star rating, 0 to 3
    std::vector<bool> favorite;
    std::vector<bool> gemPurchased;   // unlocked with a gem: the menu offers it as playable
    std::vector<bool> coinPurchased;  // coins were paid (recorded only)
    std::vector<int32_t> downloaded;  // 0 not stored, 1 entry made by a result, 2 audio cached

    ZV_FIELDS(id, stars, favorite, gemPurchased, coinPurchased, downloaded)
};
