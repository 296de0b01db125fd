#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalogue/game.h"
#include "game/play/score_keeper.h"
#include "game/scoring/motivation_database.h"

class LevelsDatabase;

// The one score keeper of the game scene. The judgement of notes and coins reports each event
// through the static operations; the keeper turns them into the song's counters, combo, timing
// averages and stars, moves the score and combo displays, decides when a message is due, and runs
// the miss-ratio rule that raises the warning meter and, past its last limit, pauses the song and
// opens the lose popup. When the end-of-song screen opens, SaveGame writes the song's stars to the
// progress store and its best combo and mean timing error into the player's last-games histories.
//
// The static operations act on the current Instance; with no score keeper in the scene (a rig
// that only drops notes) they change nothing.
class ScoreManager : public ScoreKeeper {
  public:
    // Class-wide, set afresh when a score keeper starts.
    static inline engine::Ref<ScoreManager> Instance;
    static inline bool _vibration = false;      // the profile's vibration option
    static inline int32_t _vibrationLevel = 0;  // milliseconds of a hit's vibration
    static inline int32_t comboScore = 0;       // consecutive hits; 0 after any miss
    static inline int32_t wrongLaneScore = 0;
    static inline int32_t totalMiss = 0;

    // Scene data and the song's figures, in this order.
    const MotivationDatabase* maleMotivation =
        nullptr;  // the messages, unless the player chose the female form
    const MotivationDatabase* femaleMotivation =
        nullptr;  // a player who chose the female form reads it
    std::shared_ptr<const LevelsDatabase>
        levelsDB;  // the catalogue, shared with the song controller
    int32_t bestComboScore = 0;
    int32_t longHitsScore = 0;
    int32_t totalHits = 0;    // the song's score as shown
    int32_t starsNumber = 0;  // 0 to 3, by hit count
    int32_t oldStars = 0;     // stored stars when the song started
    int32_t coinsCollected = 0;
    int32_t gemsCollected = 0;
    int32_t backwardCount = 0;  // early hits
    double inacurateScore = 0;  // seconds: mean absolute timing error of all hits
    double backwardAve = 0;  // seconds, negative: mean error of early hits; 0 while there are none
    double forwardAve = 0;   // seconds: mean error of on-time and late hits; 0 while there are none
    bool favorite = false;   // these three as the progress store held them when the song started
    bool oldCoinsPurch = false;
    bool oldGemPurch = false;
    std::vector<double> inaccuracy;                   // seconds, absolute, every hit in order
    std::vector<double> forward;                      // seconds, signed errors >= 0
    std::vector<double> backward;                     // seconds, signed errors < 0
    Menu::Game level;                                 // the song being played
    engine::Ref<engine::GameObject> scoreTextObject;  // pulsed on each hit
    engine::Ref<engine::GameObject> comboScoreTextObject;
    engine::Ref<engine::GameObject> comboScoreObject;  // the combo box that slides in and out
    engine::Ref<engine::GameObject> motivationalTextObject;
    engine::Ref<engine::GameObject> loseGamePopup;
    engine::Ref<engine::GameObject> warningMeter;
    engine::Ref<engine::GameObject> plusOne;   // the "+1" of a taken coin
    engine::Ref<engine::Text> scoreText;       // shows totalHits
    engine::Ref<engine::Text> comboScoreText;  // shows comboScore
    engine::Ref<engine::Text> motivationalText, motivationalText0, motivationalText1,
        motivationalText2, motivationalText3, motivationalText4;  // all six show one message
    std::vector<engine::Color> randomColors;                      // scene data; not read
    engine::Ref<engine::Image> loseMeter, winMeter;               // scene data; not read
    engine::Ref<engine::CanvasGroup> plusOneAlpha;
    int32_t notesIndex = 0;  // notes judged: every hit and every miss
    int32_t id = 0;          // the song's level id, its key in the progress store
    int32_t gameNum = 0;     // the profile's counters as the histories were written
    int32_t gameNumAcuracy = 0;
    int32_t totalScore = 0;  // the profile's lifetime hits at the start plus this song's; not shown
    bool dispCombo = false;  // the combo box is shown
    int32_t phase = 0;       // SongPhase Start, Middle or End; only moves forward
    int32_t warningIndex = 0;                  // misses since the start or the last Resume
    float warning = 0, failing = 0, lose = 0;  // the miss limits last computed from notesIndex
    float warningThreashold = 0.05f;           // fractions of the notes judged
    float failingThreashold = 0.075f;
    float loseThreashold = 0.1f;

    // Reports from the judgement, on the current Instance.
    static void Hit(int32_t index);  // index: the note's id; not used
    static void Miss();
    // Right after Hit: song time minus the input delay minus the note's time, in seconds;
    // negative when early.
    static void Inacurate(double error);
    static void WrongLane();
    static void LongHit(int32_t index);  // a hold note was pressed; changes nothing
    static void LongHitEnded(int32_t index, float posY);
    static void CoinHit();
    // Writes the song's stars to the progress store (and saves it) and the best combo and mean
    // timing error into the profile's last-games histories, which the end-of-song screen's
    // buttons save.
    static void SaveGame();

    // After a lost song is resumed: a fresh miss budget, measured against all notes judged so far.
    void Resume();

    void Start() override;
    Tally Figures() const override;

  private:
    void KeepHit(int32_t index) override { Hit(index); }
    void KeepMiss() override { Miss(); }
    void KeepTimingError(double error) override { Inacurate(error); }
    void KeepHoldPressed(int32_t index) override { LongHit(index); }
    void KeepHoldEnded(int32_t index, float posY) override { LongHitEnded(index, posY); }
    void KeepCoin() override { CoinHit(); }

    void OnHit();
    void OnMiss();
    void OnInacurate(double error);
    void OnCoinHit();
    void OnSaveGame();

    void ComboIn();
    void ComboOut();
    void ComboChange();
    void Phase();
    void CheckWarining();
    void Motivation(int32_t index);
    void PlusOne();
    void GOBACK();
    void SaveSevenAcuracy();
    void SaveSevenCombos();
    void NumberJumper();
    void NumberJumperAcuracy();

    void ShowWarningMeter(bool shown);
    static void Pulse(engine::GameObject& counter);

    // Where the scene placed the combo box and its count, out of view; shown, each takes x = 0.
    engine::Vec3 comboBoxAway_, comboTextAway_;
};
