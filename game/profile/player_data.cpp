/*
 * Snapshots the live profile into a save record field by field, overload resolution picking plain
 * assignment or the array-to-list copy.
 */
#include "game/profile/player_data.h"

#include "game/profile/player.h"

namespace {

template <class T>
void Take(T& into, const T& from) {
    into = from;
}
// A profile's fixed array into the file's list, whole.
template <class T, size_t N>
void Take(std::vector<T>& into, const std::array<T, N>& from) {
    into.assign(from.begin(), from.end());
}

}  // namespace

PlayerData::PlayerData(const Player& player) {
#define ZV_PLAYER_DATA_SNAPSHOT(type, name) Take(name, player.name);
    // The list includes adsReady, so its reset to false has to come after this.
    ZV_PLAYER_DATA_FIELDS(ZV_PLAYER_DATA_SNAPSHOT)
#undef ZV_PLAYER_DATA_SNAPSHOT
    adsReady = false;
}
