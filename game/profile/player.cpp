#include "game/profile/player.h"

#include <algorithm>
#include <chrono>

#include "engine/log.h"
#include "game/profile/lasting_singleton.h"
#include "game/profile/local_time.h"
#include "game/profile/save_manager.h"

namespace {

template <class Array, class List>
void CopyInto(Array& into, const List& from) {
    std::copy_n(from.begin(), std::min(into.size(), from.size()), into.begin());
}

}  // namespace

void Player::Awake() {
    RegisterOrLeave(instance, *this);
    LoadPlayerData();
}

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
    p.FB = data->FB;
    p.VIP = data->VIP;
    p.playerID = data->playerID;
    p.userName = data->userName;
    p.profilePic = data->profilePic;
    p.male = data->male;
    p.age = data->age;
    p.net = data->net;
    p.saveSongs = data->saveSongs;
    p.adFree = data->adFree;
    p.firstTime = data->firstTime;
    p.lastSelectedLevel = data->lastSelectedLevel;
    p.vibration = data->vibration;
    p.neon = data->neon;
    p.volume = data->volume;
    p.vibrationLevel = data->vibrationLevel;
    p.coins = data->coins;
    p.gems = data->gems;
    p.metal = data->metal;
    p.all = data->all;
    p.score = data->score;
    p.combo = data->combo;
    p.bpm = data->bpm;
    p.duration = data->duration;
    p.accuracy = data->accuracy;
    p.backwardAve = data->backwardAve;
    p.forwardAve = data->forwardAve;
    p.backwardCount = data->backwardCount;
    p.started = data->started;
    p.ended = data->ended;
    CopyInto(p.scoreGame, data->scoreGame);
    CopyInto(p.accuracyGame, data->accuracyGame);
    p.gameNum = data->gameNum;
    p.gameNumAcuracy = data->gameNumAcuracy;
    p.Next_Reward_Index = data->Next_Reward_Index;
    p.Reward_Claim_Datetime = data->Reward_Claim_Datetime;
    p.healthDueDatetime = data->healthDueDatetime;
    p.Reward_Gem_Datetime = data->Reward_Gem_Datetime;
    p.Day_Joined = data->Day_Joined;
    p.End_Temp_VIP = data->End_Temp_VIP;
    CopyInto(p.completedQuests, data->completedQuests);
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
    p.SavePlayerData();
}
