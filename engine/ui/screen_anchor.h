#pragma once
#include "engine/component.h"

namespace engine {

// Holds an element of the interface to the screen it is shown on. Every screen is laid out on the
// 1080 x 1920 canvas; a phone taller than 9:16 shows more of the canvas above and below those
// 1920 units (ScreenState::visibleCanvasSize), and an element that belongs to an edge of the
// screen, or a picture behind a whole screen, goes with it. On a 9:16 screen it stays where its
// builder put it.
class ScreenAnchor : public Component {
  public:
    enum class Follow {
        Top,          // keeps its distance to the screen's top edge
        Bottom,       // keeps its distance to the screen's bottom edge
        ReachBottom,  // its top stays, its bottom edge keeps its distance to the screen's bottom
        Cover,        // grows from its centre, in both directions alike, with the screen's height
    };
    Follow follow = Follow::Top;

    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

  private:
    void Apply();
    float shownHeight_ = 1920;  // canvas units of the screen it was last placed for
};

}  // namespace engine
