#pragma once

namespace engine {
class SceneRegistry;
}

namespace scenes {

// Registers the builders of the game's three scenes: "IntroScene", "MenuScene" and "GameScene".
// Each builder lives in a file of its own (intro_scene.cpp, menu_scene.cpp, game_scene.cpp).
void RegisterScenes(engine::SceneRegistry& registry);

}  // namespace scenes
