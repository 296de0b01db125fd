#pragma once
#include <SDL.h>

#include <map>
#include <optional>

#include "engine/math.h"

namespace engine {
class InputState;
}

namespace engine::backend {

// Turns window events into the world's input. The left mouse button is finger 0 (and the mouse
// buttons are also kept as such); each real finger gets the smallest free id from 1 for as long as
// it touches, and the first of them also works the left mouse button. Positions become screen
// pixels from the bottom left, y up, in the drawing's pixels (which differ from window units on a
// high-density screen).
class SdlInput {
  public:
    // Window size in window units and drawing size in pixels.
    void Pass(const SDL_Event& event, InputState& input, int windowW, int windowH, int pixelsW,
              int pixelsH);

  private:
    int FingerFor(SDL_FingerID id, bool begin);
    std::map<SDL_FingerID, int> fingers_;
    bool mouseTouching_ = false;               // the left button is down, as finger 0
    std::optional<SDL_FingerID> mouseFinger_;  // the real finger that works the left button
    Vec2 lastMouse_;
};

}  // namespace engine::backend
