#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/profile/local_time.h"

// The one player profile: everything the game remembers about the player between songs and
// between launches. It lives on an object that survives scene loads; other parts reach it through
// `instance`, change its fields by their own rules and call SavePlayerData themselves right after
// a lasting change. The profile never saves on its own.
//
// A text field is null (a new player's are) or a text, and an empty text is not null: each is
// saved as it stands, so a save written elsewhere loads and saves again unchanged. The rules that
// look for an empty field take both as empty.
class Player : public engine::Component {
  public:
    // The registered profile; empty until the first profile wakes, and again once its world ends.
    static inline engine::Ref<Player> instance;

    // New-player values as initialisers. The date-time strings are set on the first load without
    // a save file (LocalTime's pattern).
    std::optional<std::string> playerID;  // reserved for the social-network id; nothing assigns it
    std::optional<std::string> userName;  // first name from the social network
    std::optional<std::string> profilePic;  // reserved; nothing assigns it
    bool FB = false;                        // a social sign-in was started; never cleared
    int32_t lastSelectedLevel = 0;          // level id of the song last chosen in the menu
    bool VIP = false;                       // temporary gold status, ends at End_Temp_VIP
    bool male = true;
    bool age = false;              // tutorial's age question, yes = true
    bool net = true;               // tutorial's network question, yes = true
    bool saveSongs = true;         // option: keep downloaded songs on the device
    bool adsReady = false;         // a rewarded advertisement is loaded; run-time only, never saved
    int32_t showAdIndex = 0;       // spaces interstitial advertisements; not restored from the file
    bool vibration = true;         // option: vibrate on hits
    bool neon = true;              // option: neon glow
    float volume = 80;             // option: percent, 0 to 100 in steps of 10
    int32_t vibrationLevel = 500;  // option: milliseconds of a hit's vibration, 100 to 500
    bool firstTime = true;         // the tutorial has not been finished yet
    int32_t coins = 300;
    int32_t gems = 0;
    int32_t metal = 5;       // lives
    int32_t all = 0;         // lifetime chart notes of finished songs
    int32_t score = 0;       // lifetime hits of finished songs
    int32_t combo = 0;       // best combo of the last finished song
    float bpm = 0;           // mean tempo over finished songs, beats per minute
    float duration = 0;      // seconds of finished songs, lifetime
    double accuracy = 0;     // seconds: mean over finished songs of each song's mean |timing error|
    double backwardAve = 0;  // seconds, negative: mean error of the last song's early hits
    double forwardAve = 0;   // seconds, >= 0: mean error of the last song's on-time and late hits
    int32_t backwardCount = 0;           // early hits of the last song
    int32_t started = 0;                 // songs started, lifetime
    int32_t ended = 0;                   // songs finished (training excluded), lifetime
    std::array<int32_t, 8> scoreGame{};  // best combo of each of the last eight games, oldest first
    std::array<double, 8> accuracyGame{};  // seconds: mean |timing error| of the last eight games
    int32_t gameNum = 0;                   // games counted into scoreGame, at most 8
    int32_t gameNumAcuracy = 0;            // games counted into accuracyGame, at most 8
    int32_t Next_Reward_Index = 0;         // next step of the daily reward ladder
    int32_t adFree = 0;                    // games that may still be played without advertisements
    std::optional<std::string>
        Reward_Claim_Datetime;  // last daily reward claimed; empty until the first claim
    std::optional<std::string> Reward_Gem_Datetime;  // the next free gem is due
    std::optional<std::string>
        healthDueDatetime;  // the last life was spent (life regeneration counts from it)
    std::optional<std::string> Day_Joined;      // the player started, or last reset the results
    std::optional<std::string> End_Temp_VIP;    // the temporary gold status ends
    std::array<int32_t, 20> completedQuests{};  // by quest index: 1 once its reward was granted

    // Registers the first profile (a later one destroys its own object), keeps the object across
    // scene loads and reads the save file into the registered profile.
    void Awake() override;
    void OnDestroy() override;

    // Writes the whole profile to the save file now. False (and a logged error) when the file
    // could not be written; the previous save is then still in place.
    bool SavePlayerData();
    // Reads the save file into `instance`: a new player's date-time strings when there is no
    // usable file, otherwise every saved field but adsReady and showAdIndex. A gold status whose
    // End_Temp_VIP has passed is off from then on, before any scene reads it.
    void LoadPlayerData();
    // Whether the temporary gold status lasts at this moment: End_Temp_VIP is readable and later.
    bool GoldStatusLasts(LocalTime::Moment now) const;
    // The reset of results: statistics, the last-eight-games histories and the chosen song go to
    // zero, the tutorial runs again and Day_Joined restarts; coins, gems, lives, quests, rewards,
    // the gold status, the social fields, the answers and the options stay. Then saves.
    void RestorePlayerData();
};
