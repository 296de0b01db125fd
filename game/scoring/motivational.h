#pragma once
#include <array>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"

// The motivational message over the lanes shakes in time with the song: once a beat its five
// nested layers step up and to the left, each from its parent, hold, and settle back just before
// the next beat. The shake runs only while the message is shown and starts afresh at each showing.
class Motivational : public engine::Component {
  public:
    float repeat = 0;    // seconds of one cycle: one beat of the song
    float delay = 0;     // seconds from the start of a cycle until the layers start back
    float duration = 0;  // seconds of each move
    bool shake = false;  // a new cycle may start
    // The layers: g0 the message's first child, each further one the first child of the one before.
    engine::Ref<engine::GameObject> g0, g1, g2, g3, g4;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    std::array<engine::GameObject*, 5> Layers() const;
    engine::Routine Shake();
};
