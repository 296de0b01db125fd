#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class World;
}

// How the autoplay bot plays: every note, or leaving every K-th note untouched, or tapping a
// fixed time late (early when negative).
struct AutoplayMode {
    int missEvery = 0;         // 0: miss nothing
    double offsetSeconds = 0;  // tap this long after the note's time

    // "" (every note), "miss:K" with K >= 1, or "offset:MS" with MS a whole number of
    // milliseconds, possibly negative. A malformed mode gives nothing and says why.
    static std::optional<AutoplayMode> Parse(std::string_view text, std::string* error);
};

// The bot that plays the game scene: it presses the start panel's button once the song is ready,
// then begins a touch on every tap note in the frame in which the song time reaches the note's
// time (plus the mode's offset), at the point where the note stands in that frame. Each touch
// lifts in the next frame. It plays only while the song runs.
class Autoplay {
  public:
    struct Stats {
        int taps = 0;     // touches begun on notes
        int skipped = 0;  // notes left untouched on purpose
        bool over = false;  // the song has ended or been lost
    };

    // Hooks the bot into the world's frame, before the components' updates. With `quitWhenOver`
    // the run ends a second after the song has ended or been lost (headless play).
    static std::shared_ptr<const Stats> Attach(engine::World& world, AutoplayMode mode, bool quitWhenOver);
};
