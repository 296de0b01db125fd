#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/text.h"
#include "game/catalogue/artists_database.h"
#include "game/catalogue/game.h"
#include "game/catalogue/levels_database.h"
#include "game/play/song_manager.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scoring/motivation_database.h"
#include "game/scoring/score_manager.h"

// A game scene cut down to what score keeping touches: the song controller with a silent song of
// its own, the score keeper with its displays, the warning meter, the lose popup and the
// end-of-song popup; and, surviving scene loads as in the game, the profile and the progress
// store. The scene is registered as "GameScene", so a replay rebuilds it.
//
// Each message entry of the rig's database has one text, "entry <k>", so a shown message tells
// which entry it came from. With `scenePanels` the scene data's builders make the interruptions
// of the song instead, and the messages are the game's own.
struct SongSpec {
    Menu::LevelDifficulty difficulty = Menu::LevelDifficulty::Hard;
    Menu::Mood mood = Menu::Mood::Happy;
    int notes = 0;         // playable notes of the chart (the song's count), out of reach
    double seconds = 6.0;  // length of the song's audio
    // Seconds: tap notes that fall in the first lane; they replace `notes`.
    std::vector<double> tapNotes = {};
    // Positions in the rig's artists list, whose artist k has k + 1 pictures (at most five).
    std::vector<int32_t> artists = {};
    // The game's own message, countdown, warning meter, pause panel and lose popup (and the
    // game's message databases) in place of the bare stand-ins.
    bool scenePanels = false;
};

class GameRig {
  public:
    explicit GameRig(SongSpec spec = {});

    engine::testing::HeadlessWorld hw;

    // Makes the profile and the store, as the intro scene does, unless they exist.
    void EnsureProfile();
    // Builds the game scene (and, the first time, the profile and the store before it).
    void LoadGameScene();
    // Presses the intro panel's start button.
    void StartSong();

    Player& player() { return *Player::instance; }
    ProgressManager& store() { return *ProgressManager::instance; }
    SongManager& song() { return *SongManager::Instance; }
    ScoreManager& score() { return *ScoreManager::Instance; }
    engine::GameObject& Find(const std::string& path) { return *hw.world().Find(path); }
    engine::Text& TextAt(const std::string& path) {
        return *Find(path).GetComponent<engine::Text>();
    }
    bool Active(const std::string& path) { return Find(path).activeSelf(); }

    // The shaped text the message widgets show for entry k.
    static std::string MessageOf(int entry);
    // Counters as the player reads them, in Arabic-Indic digits.
    static std::string Digits(int value);

    void Hits(int n);
    void Misses(int n);

    // Plays the first lane's tap notes as a player would: a finger comes down on note i where it
    // stands, in the frame in which the song time reaches the note's time, when `tap(i)` says so,
    // and lifts in the next frame. Plays while the song runs: until it ends or is lost.
    void PlayNotes(const std::function<bool(int)>& tap, double maxSeconds = 30);

  private:
    void Build(engine::World& world);
    void WriteSongFiles();

    SongSpec spec_;
    std::string gameDir_;
    std::shared_ptr<LevelsDatabase> levels_;
    std::shared_ptr<ArtistsDatabase> artists_;
    std::shared_ptr<MotivationDatabase> messages_;
};
