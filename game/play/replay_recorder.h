#pragma once
#include <cstdint>
#include <set>

#include "engine/component.h"
#include "game/play/replay.h"

// Records the song being played as a replay: every touch from the start button on, whoever made
// it (a finger, the mouse, a script or the bot, which all come through the same input), at the
// song time of its own moment and in canvas units. When the song ends or is lost the replay is
// stored with the result in the data folder's "Replays/", and the folder is pruned. A song left
// before its end keeps no replay; nor does a replay being played.
class ReplayRecorder : public engine::Component {
  public:
    bool keep = true;  // false: this run is a replay played back; it records nothing

    void Update() override;
    // The song pausing by itself when the player leaves is part of the run, like a touch.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnAudioOutputLost() override;

  private:
    void Begin();
    void Record();
    void Store();
    void NoteAutoPause();

    bool recording_ = false, done_ = false;
    bool running_ = false;  // the song ran at this component's last update
    int64_t frame_ = 0;     // frames since the song started
    bool full_ = false;     // the touch bound was met; later touches are left out
    Replay replay_;
    std::set<int> down_;  // fingers that came down while recording
};
