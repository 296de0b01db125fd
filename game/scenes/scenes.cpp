/*
 * Ties each scene name to its builder function; code that loads a scene must use these exact
 * names.
 */
#include "game/scenes/scenes.h"

#include "engine/scene_manager.h"
#include "game/scenes/scene_builders.h"

namespace scenes {

void RegisterScenes(engine::SceneRegistry& registry) {
    registry.Register("IntroScene", BuildIntroScene);
    registry.Register("MenuScene", BuildMenuScene);
    registry.Register("GameScene", BuildGameScene);
}

}  // namespace scenes
