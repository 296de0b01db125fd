#pragma once

class SongManager;

// Whether the song stands still, and why. Lanes, notes, misses, the bot and the replays read it
// through SongManager::GameIsPaused; only these operations change it, and only from:
//   SongManager   a new game scene (NotStarted), the start, pause and resume buttons (Button),
//                 the player leaving the game or losing the audio output (LeftGame), the end of
//                 the song (Ended), and the resume after a loss;
//   ScoreManager  too many misses (Lost);
//   RewardedAds   the resume advertisement's reward.
class GamePause {
  public:
    enum class Reason { NotStarted, Button, LeftGame, Lost, Ended };

    static void Pause(Reason why) {
        paused_ = true;
        reason_ = why;
    }
    static void Resume() { paused_ = false; }
    static bool IsPaused() { return paused_; }
    // Why the song last stopped (still told after it runs again).
    static Reason LastReason() { return reason_; }

  private:
    friend class SongManager;
    static inline bool paused_ = true;
    static inline Reason reason_ = Reason::NotStarted;
};
