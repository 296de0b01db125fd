#include "game/profile/player.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "engine/log.h"
#include "game/profile/lasting_singleton.h"
#include "game/profile/local_time.h"
#include "game/profile/save_manager.h"

namespace {

constexpr bool Loaded(std::string_view field) {
    return field != "adsReady" && field != "showAdIndex";
}

template <class T>
void Give(T& into, const T& from) {
    into = from;
}
// The file's list into the profile's fixed array: as many entries as both have, the rest kept.
template <class T, size_t N>
void Give(std::array<T, N>& into, const std::vector<T>& from) {
    std::copy_n(from.begin(), std::min(into.size(), from.size()), into.begin());
}

}  // namespace

void Player::Awake() {
    // Registration has to come first, because LoadPlayerData picks its target by looking at
    // instance.
    RegisterOrLeave(instance, *this);
    LoadPlayerData();
}

// A duplicate that goes leaves the registration alone; it is cleared only when the registered
// profile itself goes.
void Player::OnDestroy() { Unregister(instance, *this); }

bool Player::SavePlayerData() { return SaveManager::SavePlayerData(*this); }

void Player::LoadPlayerData() {
    Player& p = instance ? *instance : *this;
    const std::optional<PlayerData> data = SaveManager::LoadPlayerData();
    if (!data) {
        // First launch: the clocks of rewards, lives and the gold status start now. Nothing is
        // written yet; the file comes into being at the first save.
        const LocalTime::Moment now = LocalTime::Now();
        p.Day_Joined = LocalTime::ToString(now);
        p.End_Temp_VIP = p.Day_Joined;
        p.healthDueDatetime = p.Day_Joined;
        p.Reward_Gem_Datetime = LocalTime::ToString(now + std::chrono::days(30));
        return;
    }
    // adsReady and showAdIndex belong to this run of the game and are not taken from the file.
#define ZV_PLAYER_DATA_LOAD(type, name) \
    if constexpr (Loaded(#name)) Give(p.name, data->name);
    ZV_PLAYER_DATA_FIELDS(ZV_PLAYER_DATA_LOAD)
#undef ZV_PLAYER_DATA_LOAD
    // A gold status that ran out while the game was closed ends now, before any scene reads it.
    // One without a readable end is left to the menu's rewards check, which says so.
    const std::optional<LocalTime::Moment> end = LocalTime::Parse(p.End_Temp_VIP.value_or(""));
    if (p.VIP && end && LocalTime::Now() >= *end) {
        engine::Log("The gold status ended at " + *p.End_Temp_VIP);
        p.VIP = false;
    }
}

bool Player::GoldStatusLasts(LocalTime::Moment now) const {
    const std::optional<LocalTime::Moment> end = LocalTime::Parse(End_Temp_VIP.value_or(""));
    return end && now < *end;
}

void Player::RestorePlayerData() {
    Player& p = instance ? *instance : *this;
    // Only what is listed here is reset, so a new statistic has to be added or it outlives the
    // reset.
    p.all = 0;
    p.adFree = 0;
    p.lastSelectedLevel = 0;
    p.bpm = 0;
    p.duration = 0;
    p.score = 0;
    p.combo = 0;
    p.accuracy = 0;
    p.backwardAve = 0;
    p.forwardAve = 0;
    p.backwardCount = 0;
    p.started = 0;
    p.ended = 0;
    p.gameNum = 0;
    p.gameNumAcuracy = 0;
    p.scoreGame.fill(0);
    p.accuracyGame.fill(0);
    p.firstTime = true;  // the tutorial runs again at the next visit of the intro scene
    p.Day_Joined = LocalTime::NowString();
    // Saved through p, so the profile that was just reset is the one written, even when the call
    // came in on another object.
    p.SavePlayerData();
}
