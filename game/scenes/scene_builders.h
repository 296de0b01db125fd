#pragma once

namespace engine {
class World;
}

namespace scenes {

// One builder per scene: it makes the object tree top-down as it appears on screen, sets the
// fields, and binds the buttons.
void BuildIntroScene(engine::World& world);
void BuildMenuScene(engine::World& world);
void BuildGameScene(engine::World& world);

}  // namespace scenes
