#pragma once
#include <memory>

class LevelsDatabase;

namespace engine {
class World;
}

namespace scenes {

// The menu scene for a catalogue of one's own (a generated one in the benchmarks); the registered
// "MenuScene" builds it for the shipped catalogue.
void BuildMenuSceneWith(engine::World& world, std::shared_ptr<const LevelsDatabase> catalogue);

}  // namespace scenes
