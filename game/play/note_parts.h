#pragma once
#include <random>

#include "engine/game_object.h"

namespace play {

// A falling object's parts are found by child position; a template built without one of them
// gives null here rather than tripping the engine's range check.
inline engine::GameObject* ChildAt(engine::GameObject* o, int index) {
    return o && index >= 0 && index < o->childCount() ? o->GetChild(index) : nullptr;
}

// The one generator behind the notes' random colours.
inline std::mt19937& Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace play
