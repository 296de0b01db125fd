#pragma once
#include <memory>
#include <string>

#include "game/play/replay.h"

namespace engine {
class World;
}

// Plays a replay in the game scene: once the song is ready it takes the replay's input delay
// and presses the start button, then gives each touch to the input at its song time, in the
// frame that reaches it and at its own moment within that frame, so the interface and the
// judgement read it as they read the player's. Touches of different recorded frames go to
// different frames, and while the song stands still the recorded frames between them are
// waited for. The song pauses by itself where the recorded one did. Nothing is recorded.
class ReplayPlayer {
  public:
    struct Stats {
        size_t played = 0;  // touches given to the input
        bool over = false;  // the song has ended or been lost, or cannot be played
        std::string error;  // why the replay cannot be played on this song; empty when it can
    };

    // Hooks the player into the world's frame. With `quitWhenOver` the run ends a second after
    // the song has ended or been lost, or has stood paused for a second with no touch left to
    // resume it (headless play), and at once when the replay cannot be played on its song.
    static std::shared_ptr<const Stats> Attach(engine::World& world, Replay replay,
                                               bool quitWhenOver);
    // Fingers of a replay come down with these ids and up: apart from the mouse's, real fingers',
    // the scripted taps' and the bot's.
    static constexpr int kFirstFinger = 10000;
};
