#pragma once
#include <map>

#include <SDL.h>

#include "engine/math.h"

namespace engine {
class InputState;
}

namespace engine::backend {

// Turns window events into the world's input. The left mouse button is finger 0 (and the mouse
// buttons are also kept as such); each real finger gets the smallest free id from 1 for as long as
// it touches. Positions become screen pixels from the bottom left, y up, in the drawing's pixels
// (which differ from window units on a high-density screen).
class SdlInput {
public:
    // Window size in window units and drawing size in pixels.
    void Pass(const SDL_Event& event, InputState& input, int windowW, int windowH, int pixelsW, int pixelsH);

private:
    int FingerFor(SDL_FingerID id, bool begin);
    std::map<SDL_FingerID, int> fingers_;
    bool mouseTouching_ = false;
    Vec2 lastMouse_;
};

}  // namespace engine::backend
