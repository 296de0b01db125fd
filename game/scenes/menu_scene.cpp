// The menu scene: for now its name and the way into a song.
#include "engine/scene_manager.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"

namespace scenes {

void BuildMenuScene(engine::World& world) {
    using engine::Color;
    using engine::Sprite;
    engine::GameObject& canvas = kit::MakeCanvas(world);
    kit::MakeShape(canvas, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920}, Color::Rgb(14, 32, 52));
    kit::MakeShape(canvas, "Glow", Sprite::Shape::Glow, {0, 500}, {1500, 1500}, Color::Rgb(60, 200, 170, 130));
    kit::MakeShape(canvas, "Header", Sprite::Shape::RoundedRect, {0, 700}, {960, 260}, Color::Rgb(255, 255, 255, 40));
    kit::MakeLabel(canvas, "Title", "القايمة", {0, 700}, {900, 240}, 140, Color::White());
    engine::Button& play = kit::MakeButton(canvas, "PlayButton", "إلعب", {0, -560}, {560, 170},
                                           Color::Rgb(60, 200, 170), Color::Rgb(10, 30, 40));
    play.onClick.AddListener([] { engine::SceneManager::LoadScene("GameScene"); });
}

}  // namespace scenes
