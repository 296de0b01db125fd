#pragma once

namespace economy {

// One frame of a countdown (lives, the free gem) that runs down to zero and stops there.
inline void RunDown(bool& running, float& remainingSeconds, float frameSeconds) {
    if (!running) return;
    if (remainingSeconds > 0) {
        remainingSeconds -= frameSeconds;
    } else {
        remainingSeconds = 0;
        running = false;
    }
}

}  // namespace economy
