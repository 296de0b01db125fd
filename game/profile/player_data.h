#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/fields.h"

class Player;

// The profile's saved fields, each once: its type in the file and its name, in the save file's
// order. The record below, its snapshot of the profile, the load back into the profile, the save
// file's codec and the JSON report all walk this list. The arrays hold what a file holds; a
// snapshot of the profile has exactly 8, 8 and 20 entries. A text member is null or a text, and an
// empty text is not null: each is kept as the file has it. adsReady is always false in a snapshot
// (it is the running game's, not the player's), and neither it nor showAdIndex is loaded.
#define ZV_PLAYER_DATA_FIELDS(X)                         \
    X(bool, FB)                                          \
    X(bool, VIP)                                         \
    X(std::optional<std::string>, playerID)              \
    X(std::optional<std::string>, userName)              \
    X(std::optional<std::string>, profilePic)            \
    X(bool, adsReady)                                    \
    X(bool, male)                                        \
    X(bool, age)                                         \
    X(bool, net)                                         \
    X(bool, saveSongs)                                   \
    X(int32_t, adFree)                                   \
    X(bool, firstTime)                                   \
    X(int32_t, lastSelectedLevel)                        \
    X(bool, vibration)                                   \
    X(bool, neon)                                        \
    X(float, volume)                                     \
    X(int32_t, vibrationLevel)                           \
    X(int32_t, coins)                                    \
    X(int32_t, gems)                                     \
    X(int32_t, metal)                                    \
    X(int32_t, all)                                      \
    X(int32_t, score)                                    \
    X(int32_t, combo)                                    \
    X(float, bpm)                                        \
    X(float, duration)                                   \
    X(double, accuracy)                                  \
    X(double, backwardAve)                               \
    X(double, forwardAve)                                \
    X(int32_t, backwardCount)                            \
    X(int32_t, started)                                  \
    X(int32_t, ended)                                    \
    X(std::vector<int32_t>, scoreGame)                   \
    X(std::vector<double>, accuracyGame)                 \
    X(int32_t, showAdIndex)                              \
    X(int32_t, gameNum)                                  \
    X(int32_t, gameNumAcuracy)                           \
    X(int32_t, Next_Reward_Index)                        \
    X(std::optional<std::string>, Reward_Claim_Datetime) \
    X(std::optional<std::string>, healthDueDatetime)     \
    X(std::optional<std::string>, Reward_Gem_Datetime)   \
    X(std::optional<std::string>, Day_Joined)            \
    X(std::optional<std::string>, End_Temp_VIP)          \
    X(std::vector<int32_t>, completedQuests)

// The saved form of the profile: a plain record whose fields are the members of the save file.
struct PlayerData {
#define ZV_PLAYER_DATA_DECLARE(type, name) type name{};
    ZV_PLAYER_DATA_FIELDS(ZV_PLAYER_DATA_DECLARE)
#undef ZV_PLAYER_DATA_DECLARE

    PlayerData() = default;
    // A snapshot: every field of the list from the profile but adsReady, the arrays copied into
    // new ones.
    explicit PlayerData(const Player& player);

#define ZV_PLAYER_DATA_VISIT(type, name) visitor(#name, name);
    template <class Visitor>
    void VisitFields(Visitor&& visitor) {
        ZV_PLAYER_DATA_FIELDS(ZV_PLAYER_DATA_VISIT)
    }
    template <class Visitor>
    void VisitFields(Visitor&& visitor) const {
        ZV_PLAYER_DATA_FIELDS(ZV_PLAYER_DATA_VISIT)
    }
#undef ZV_PLAYER_DATA_VISIT
};
