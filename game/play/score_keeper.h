#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"

// What the lanes' judgement tells whoever keeps the song's score, and what the song controller,
// the report and the replays read back from it. The keeper of the scene (ScoreManager, in
// game/scoring, which builds on this folder) makes itself `current` as it starts; play knows
// nothing else of scoring. With no keeper in the scene a judgement is dropped.
class ScoreKeeper : public engine::Component {
  public:
    // The song's figures so far.
    struct Tally {
        int32_t totalHits = 0;
        int32_t totalMiss = 0;
        int32_t bestComboScore = 0;
        double inacurateScore = 0;  // seconds: mean absolute timing error of all hits
        int32_t starsNumber = 0;
        int32_t coinsCollected = 0;
        int32_t notesIndex = 0;  // notes judged
        bool lost = false;       // the lose popup is on screen
    };

    static inline engine::Ref<ScoreKeeper> current;

    // The judgement's reports, to the current keeper.
    static void Hit(int32_t index) {
        if (current) current->KeepHit(index);
    }
    static void Miss() {
        if (current) current->KeepMiss();
    }
    static void Inacurate(double error) {
        if (current) current->KeepTimingError(error);
    }
    static void LongHit(int32_t index) {
        if (current) current->KeepHoldPressed(index);
    }
    static void LongHitEnded(int32_t index, float posY) {
        if (current) current->KeepHoldEnded(index, posY);
    }
    static void CoinHit() {
        if (current) current->KeepCoin();
    }

    virtual Tally Figures() const = 0;

  protected:
    virtual void KeepHit(int32_t index) = 0;
    virtual void KeepMiss() = 0;
    virtual void KeepTimingError(double error) = 0;  // seconds, signed: early is negative
    virtual void KeepHoldPressed(int32_t index) = 0;
    virtual void KeepHoldEnded(int32_t index, float posY) = 0;
    virtual void KeepCoin() = 0;
};
