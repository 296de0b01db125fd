#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/fields.h"

class Player;

// The saved form of the profile: a plain record whose fields, in this order, are the members of
// the save file. The arrays hold what a file holds; a snapshot of the profile has exactly 8, 8
// and 20 entries. A text member is null or a text, and an empty text is not null: each is kept
// as the file has it.
struct PlayerData {
    bool FB = false;
    bool VIP = false;
    std::optional<std::string> playerID;
    std::optional<std::string> userName;
    std::optional<std::string> profilePic;
    bool adsReady = false;  // always false: the snapshot does not copy it
    bool male = false;
    bool age = false;
    bool net = false;
    bool saveSongs = false;
    int32_t adFree = 0;
    bool firstTime = false;
    int32_t lastSelectedLevel = 0;
    bool vibration = false;
    bool neon = false;
    float volume = 0;
    int32_t vibrationLevel = 0;
    int32_t coins = 0;
    int32_t gems = 0;
    int32_t metal = 0;
    int32_t all = 0;
    int32_t score = 0;
    int32_t combo = 0;
    float bpm = 0;
    float duration = 0;
    double accuracy = 0;
    double backwardAve = 0;
    double forwardAve = 0;
    int32_t backwardCount = 0;
    int32_t started = 0;
    int32_t ended = 0;
    std::vector<int32_t> scoreGame;
    std::vector<double> accuracyGame;
    int32_t showAdIndex = 0;
    int32_t gameNum = 0;
    int32_t gameNumAcuracy = 0;
    int32_t Next_Reward_Index = 0;
    std::optional<std::string> Reward_Claim_Datetime;
    std::optional<std::string> healthDueDatetime;
    std::optional<std::string> Reward_Gem_Datetime;
    std::optional<std::string> Day_Joined;
    std::optional<std::string> End_Temp_VIP;
    std::vector<int32_t> completedQuests;

    PlayerData() = default;
    // A snapshot: every same-named field but adsReady, the arrays copied into new ones.
    explicit PlayerData(const Player& player);

    ZV_FIELDS(FB, VIP, playerID, userName, profilePic, adsReady, male, age, net, saveSongs, adFree,
              firstTime, lastSelectedLevel, vibration, neon, volume, vibrationLevel, coins, gems,
              metal, all, score, combo, bpm, duration, accuracy, backwardAve, forwardAve,
              backwardCount, started, ended, scoreGame, accuracyGame, showAdIndex, gameNum,
              gameNumAcuracy, Next_Reward_Index, Reward_Claim_Datetime, healthDueDatetime,
              Reward_Gem_Datetime, Day_Joined, End_Temp_VIP, completedQuests)
};
