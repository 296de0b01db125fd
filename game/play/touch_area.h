#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/physics2d.h"

namespace play {

// What this frame's touches landed on, kept by the song. Every falling object asks of each touch
// whether it landed on it, and the answer looks at every object on the lanes: asked afresh, a
// frame with forty notes and a finger down tested sixteen hundred areas. Within a frame a touch's
// answer stays the one given first (the order the objects ask in is none the game relies on).
struct TouchAnswers {
    int64_t frame = -1;
    std::vector<std::pair<engine::Touch, const engine::BoxCollider2D*>> answers;
};

// The touch area of the lanes' falling objects (tap notes, hold-note tiles, coins) that a touch
// lands on, or null.
//
// A falling object is tested where it was when the player meant to touch it, not where the frame
// that reads the touch finds it: at the touch's own moment, less the calibrated input delay (a
// player whose taps come 100 ms late aims at where the note was 100 ms before). Notes are placed
// from the song clock, so that place is known exactly; a dragged or gliding hold note is tested
// where it is.
//
// Touch areas are taller than the notes, for fingers and timing, so those of two close notes of a
// lane overlap: a point in both tap notes' areas belongs to the one due first (a player tapping
// late for a note means that note, not the next; by the nearer centre, a tap 90 ms late in a lane
// with notes 0.19 s apart went to the next note whenever the clock's jitter put it past halfway),
// and other objects' areas to the nearer centre. A note already judged takes no touch, so the
// next tap goes to the next note. Outside a song the physics answers as it would for any
// collider (the top-most at the point).
const engine::BoxCollider2D* TouchTarget(const engine::Touch& touch);

// Whether a touch lands on this touch area.
inline bool TouchLands(const engine::Touch& touch, const engine::BoxCollider2D* area) {
    return area && TouchTarget(touch) == area;
}

}  // namespace play
