// The panel before a song: on the menu's stage, the chosen song's cover and title and a bar that
// fills while the game scene is on its way. It takes every touch, so nothing is chosen twice.
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/menu.h"
#include "game/ui/song_loading_panel.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using namespace menu_style;

void BuildMenuLoadingPanel(MenuSceneParts& parts) {
    GameObject& panel = parts.canvas->world().CreateObject("MenuLoadingPanel", parts.canvas);
    panel.transform.size = {1080, 1920};
    GameObject& backdrop = kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0},
                                          kit::kScreenFill, kMenuStage);
    backdrop.GetComponent<engine::Image>()->raycastTarget = true;
    kit::MakeShape(panel, "Glow", Sprite::Shape::Glow, {0, 200}, {1400, 1400},
                   Color::Rgb(214, 52, 140, 110));
    kit::MakeShape(panel, "CoverFrame", Sprite::Shape::RoundedRect, {0, 260}, {470, 470},
                   kMenuCard);
    GameObject& cover =
        kit::MakeShape(panel, "Cover", Sprite::Shape::Square, {0, 260}, {420, 420}, Color::White());
    cover.GetComponent<engine::Image>()->preserveAspect = true;
    engine::Text& title =
        pieces::MakeText(panel, "Title", {0, -60}, {960, 130}, 80, Color::White());
    kit::MakeLabel(panel, "Loading", "ثواني والأغنية تبدأ...", {0, -190}, {900, 80}, 46, kLilac);
    kit::MakeShape(panel, "BarBack", Sprite::Shape::RoundedRect, {0, -320}, {700, 36},
                   Color::Rgb(255, 255, 255, 40));
    GameObject& bar =
        kit::MakeShape(panel, "Bar", Sprite::Shape::Square, {0, -320}, {680, 20}, kPink);
    auto* fill = bar.GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = 1;  // from the right, as the player reads
    auto* look = panel.AddComponent<SongLoadingPanel>();
    look->levelsDB = parts.catalogue;
    look->cover = cover.GetComponent<engine::Image>();
    look->title = &title;
    look->bar = fill;
    if (parts.menu) look->seconds = parts.menu->loadingTime;
    panel.SetActive(false);
    parts.loadingPanel = &panel;
}

}  // namespace scenes
