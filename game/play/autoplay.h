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
// then begins a touch on every tap note and hold note in the frame in which the song time reaches
// the note's time (plus the mode's offset), at the point where the note stands in that frame, so
// the fingers of a chord come down together. Each touch lifts in the next frame. A coin is only
// collected by a lone touch: the bot gives each one the first quiet frame while it passes the hit
// line, a frame with no other touch down and no note due in it or the next one. It plays only
// while the song runs.
class Autoplay {
  public:
    struct Stats {
        int taps = 0;       // touches begun on tap notes
        int skipped = 0;    // tap notes left untouched on purpose
        int coins = 0;      // touches begun on coins
        int holds = 0;      // touches begun on hold notes
        bool over = false;  // the song has ended or been lost
    };

    // Hooks the bot into the world's frame, before the components' updates. With `quitWhenOver`
    // the run ends a second after the song has ended or been lost (headless play).
    static std::shared_ptr<const Stats> Attach(engine::World& world, AutoplayMode mode,
                                               bool quitWhenOver);
};
