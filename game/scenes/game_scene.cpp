// The game scene: for now its name and the way back to the menu.
#include "engine/scene_manager.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"

namespace scenes {

void BuildGameScene(engine::World& world) {
    using engine::Color;
    using engine::Sprite;
    engine::GameObject& canvas = kit::MakeCanvas(world);
    kit::MakeShape(canvas, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920}, Color::Rgb(36, 12, 28));
    kit::MakeLabel(canvas, "Title", "اللعبة", {0, 300}, {900, 240}, 140, Color::White());
    engine::Button& back = kit::MakeButton(canvas, "BackButton", "ارجع للقايمة", {0, -560}, {620, 170},
                                           Color::Rgb(240, 90, 110), Color::White());
    back.onClick.AddListener([] { engine::SceneManager::LoadScene("MenuScene"); });
}

}  // namespace scenes
