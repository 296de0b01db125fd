// The player's own songs in the menu: the add button in the header, and the analysis panel that
// shows while a song is listened to and charted.
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/own_song_adder.h"
#include "game/ui/right_to_left_text.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using namespace menu_style;

ui::OwnSongAdder& BuildOwnSongs(MenuSceneParts& parts) {
    GameObject& canvas = *parts.canvas;
    auto* adder =
        canvas.world().CreateObject("OwnSongAdder", &canvas).AddComponent<ui::OwnSongAdder>();

    // In the header's row of buttons, between them and the title.
    engine::Button& add = kit::MakeButton(*parts.headerButtons, "AddSongButton", "ضيف أغنيتك",
                                          {405, 0}, {290, 96}, kPink, Color::White());
    auto* label = add.gameObject().GetChild(0)->GetComponent<engine::Text>();
    label->bold = true;
    label->fontSize = 40;
    add.onClick.AddListener(adder, &ui::OwnSongAdder::OnAddButton);

    GameObject& panel = canvas.world().CreateObject("AddSongPanel", &canvas);
    panel.transform.size = {1080, 1920};
    GameObject& backdrop =
        kit::MakeShape(panel, "Background", Sprite::Shape::Square, {0, 0}, kit::kScreenFill, kDim);
    backdrop.GetComponent<engine::Image>()->raycastTarget = true;  // nothing else is pressed
    kit::MakeShape(panel, "Card", Sprite::Shape::RoundedRect, {0, 0}, {900, 620}, kMenuCard);
    kit::MakeShape(panel, "Glow", Sprite::Shape::Glow, {0, 180}, {700, 500},
                   Color::Rgb(214, 52, 140, 90));
    kit::MakeLabel(panel, "Heading", "بنسمع أغنيتك ونعملها نوتات", {0, 200}, {840, 100}, 56,
                   Color::White());
    engine::Text& title = pieces::MakeText(panel, "Song", {0, 80}, {820, 90}, 46, kLilac);
    kit::MakeLabel(panel, "Wait", "خليك معانا، دي حاجة ثواني", {0, -20}, {820, 70}, 40, kLilac);
    kit::MakeShape(panel, "BarBack", Sprite::Shape::RoundedRect, {0, -130}, {700, 40},
                   Color::Rgb(255, 255, 255, 40));
    GameObject& bar =
        kit::MakeShape(panel, "Bar", Sprite::Shape::Square, {0, -130}, {680, 22}, kPink);
    auto* fill = bar.GetComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillOrigin = 1;  // from the right, as the player reads
    fill->fillAmount = 0;
    engine::Text& percent =
        pieces::MakeText(panel, "Percent", {0, -220}, {400, 80}, 48, Color::White());
    panel.SetActive(false);

    adder->panel = &panel;
    adder->progressFill = fill;
    adder->progressText = &percent;
    adder->songTitle = &title;
    return *adder;
}

}  // namespace scenes
