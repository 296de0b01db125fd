#pragma once
#include <cstdint>
#include <string>

// The records of the quest table. A quest's index in the table is its identity, also in the
// profile's completedQuests.
namespace QuestsSystem {

// What completes a quest. The last four are only shown on the quests panel: nothing in the game
// completes them.
enum class QuestType : int32_t {
    ReachAScore = 0,
    KeepAScore = 1,
    SecretWord = 2,
    CreateAnAccount = 3,
    RateTheApp = 4,
    InviteFriends = 5,
    CallToAction = 6,
};

// Which window a quest is open in: calendar moments, or days since the player started.
enum class QuestDateType : int32_t { RealDate = 0, PlayerDate = 1 };

// The lifetime statistic a reach-a-score or keep-a-score quest reads from the profile.
enum class ScoreType : int32_t {
    King = 0,
    TotalHits = 1,
    Accuracy = 2,
    PlayTime = 3,
    ComboLevel = 4,
    BPM = 5,
    FullPlays = 6,
};

// Kind of reward: seven days of gold status, gems, lives, coins, games without advertisements.
enum class RewardType : int32_t { VIP = 0, Gem = 1, Health = 2, Coins = 3, Ads = 4 };

struct SecretWord {
    std::string secretWord;  // never shown by the game: players find it where we publish it
};

struct Quest {
    std::string Name;         // card title, Arabic in reading order
    std::string description;  // card text
    QuestType questType = QuestType::ReachAScore;
    QuestDateType questDateType = QuestDateType::PlayerDate;
    std::string startDate;   // date-time string: a RealDate window opens
    std::string endDate;     // date-time string: a RealDate window closes
    int32_t startOnDay = 0;  // days since Day_Joined: a PlayerDate window opens
    int32_t endOnDay = 0;    // days since Day_Joined: a PlayerDate window closes
    ScoreType scoreType = ScoreType::TotalHits;
    float reachScore = 0;  // target of the statistic
    RewardType rewardType = RewardType::Coins;
    int32_t rewardAmount = 0;  // ignored by VIP
    bool hideTime = false;     // no remaining-time line on the card
};

}  // namespace QuestsSystem
