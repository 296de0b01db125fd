// The intro scene: the game's name and the way into the menu.
#include "engine/scene_manager.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/profile/loader.h"
#include "game/profile/player.h"
#include "game/profile/progress_manager.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_kit.h"

namespace scenes {

void BuildIntroScene(engine::World& world) {
    using engine::Color;
    using engine::Sprite;
    // The one profile and the one progress store of the run: the loader makes the profile from its
    // template on the first visit only; a second progress store gives way to the first.
    engine::GameObject& profileTemplate = world.CreateTemplate("Player");
    profileTemplate.AddComponent<Player>();
    world.CreateObject("Loader").AddComponent<Loader>()->player = &profileTemplate;
    world.CreateObject("ProgressManager").AddComponent<ProgressManager>();

    engine::GameObject& canvas = kit::MakeCanvas(world);
    kit::MakeShape(canvas, "Background", Sprite::Shape::Square, {0, 0}, {1080, 1920}, Color::Rgb(24, 16, 48));
    kit::MakeShape(canvas, "GlowTop", Sprite::Shape::Glow, {-260, 620}, {1300, 1300}, Color::Rgb(214, 52, 140, 150));
    kit::MakeShape(canvas, "GlowBottom", Sprite::Shape::Glow, {300, -700}, {1400, 1400}, Color::Rgb(40, 170, 220, 120));
    kit::MakeShape(canvas, "Disc", Sprite::Shape::Circle, {0, 260}, {420, 420}, Color::Rgb(255, 196, 60));
    kit::MakeShape(canvas, "DiscHole", Sprite::Shape::Circle, {0, 260}, {120, 120}, Color::Rgb(24, 16, 48));
    kit::MakeLabel(canvas, "Title", "المقدمة", {0, -100}, {1000, 220}, 150, Color::White());
    kit::MakeLabel(canvas, "GameName", "زارفيلو Zarvello", {0, -260}, {1000, 120}, 70, Color::Rgb(255, 220, 150));
    engine::Button& start = kit::MakeButton(canvas, "StartButton", "يلا بينا", {0, -560}, {560, 170},
                                            Color::Rgb(255, 196, 60), Color::Rgb(40, 20, 60));
    start.onClick.AddListener([] { engine::SceneManager::LoadScene("MenuScene"); });
}

}  // namespace scenes
