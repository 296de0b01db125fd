// The song list: a scroll view under the tabs, clipped to its own rectangle so nothing scrolls
// under the header, holding the menu and its template row. A row is a card: the cover on the
// right, the title with the difficulty and three stars under it, the favourite heart and the
// action button on the left; the download marker sits on the cover's corner.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/world.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/empty_list_hint.h"
#include "game/ui/fav_button.h"
#include "game/ui/menu.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::Vec2;
using namespace menu_style;

constexpr float kListTop = 444;  // canvas units; the search field's room lies above
constexpr float kListBottom = -960;
constexpr Vec2 kRowSize{980, 212};

engine::Text& RowText(GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                      float fontSize, Color color, bool bold) {
    GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {at.x, at.y};
    obj.transform.size = size;
    auto* text = obj.AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    text->wrap = false;
    text->alignment = engine::TextAnchor::MiddleRight;
    return *text;
}

// Children in the menu's order: cover (its first child a letter for a player's song), title (with
// its copy), difficulty, stars, action, heart, download marker, remove button.
GameObject& TemplateRow(GameObject& list, MenuSceneParts& parts) {
    GameObject& row = kit::MakeShape(list, "TemplateRow", Sprite::Shape::RoundedRect, {0, 0},
                                     kRowSize, kMenuCard);
    row.GetComponent<engine::Image>()->raycastTarget = true;
    row.AddComponent<engine::Button>();

    GameObject& cover =
        kit::MakeShape(row, "Cover", Sprite::Shape::Square, {378, 0}, {172, 172}, Color::White());
    cover.GetComponent<engine::Image>()->preserveAspect = true;
    // A player's song has no picture: its cover is drawn from its title's first letter.
    engine::Text& initial =
        RowText(cover, "Initial", {0, 4}, {172, 172}, 110, Color::White(), true);
    initial.alignment = engine::TextAnchor::MiddleCenter;

    engine::Text& title = RowText(row, "Title", {-12, 46}, {540, 76}, 56, kShadow, true);
    RowText(title.gameObject(), "Face", {-2, 3}, {540, 76}, 56, Color::White(), true);

    engine::Text& difficulty = RowText(row, "Difficulty", {-12, -18}, {540, 52}, 36, kLilac, false);
    difficulty.text = "—";

    // Stars 1, 2, 3 from right to left, the first where reading starts, as the end screen's;
    // each over its unlit picture.
    GameObject& stars = pieces::MakeHolder(row, "Stars", {180, -70});
    for (int k = 0; k < 3; ++k) {
        GameObject& holder =
            pieces::MakeHolder(stars, "Star" + std::to_string(k + 1), {62.0f - 62 * k, 0});
        MakeIcon(holder, "Image", "star_off", {0, 0}, {56, 56});
    }

    GameObject& action =
        kit::MakeShape(row, "Action", Sprite::Shape::Square, {-322, 0}, {236, 92}, Color::White());
    auto* actionImage = action.GetComponent<engine::Image>();
    actionImage->sprite = Picture("button_white");
    actionImage->raycastTarget = true;  // a press on it presses the row
    engine::Text& label = RowText(action, "Label", {0, 4}, {220, 80}, 46, kMenuInk, true);
    label.alignment = engine::TextAnchor::MiddleCenter;

    GameObject& heart = MakeIcon(row, "Favourite", "fav_off", {-140, 0}, {88, 88});
    heart.GetComponent<engine::Image>()->raycastTarget = true;
    auto* mark = heart.AddComponent<FavButton>();
    mark->FavOn = Picture("fav_on");
    mark->FavOff = Picture("fav_off");
    mark->click = parts.click;
    engine::Button& favourite = *heart.AddComponent<engine::Button>();
    favourite.onClick.AddListener(mark, &FavButton::AddToFavorite);
    kit::ReachesAThumb(favourite);

    GameObject& marker =
        kit::MakeShape(row, "Download", Sprite::Shape::Circle, {448, 70}, {62, 62}, kCyan);
    GameObject& arrow =
        kit::MakeShape(marker, "Arrow", Sprite::Shape::Triangle, {0, -6}, {30, 24}, Color::White());
    arrow.transform.localRotation = 180;
    kit::MakeShape(marker, "Stem", Sprite::Shape::Square, {0, 10}, {10, 18}, Color::White());
    marker.SetActive(false);

    // Only a player's own song can be taken out of the menu.
    engine::Button& remove =
        kit::MakeButton(row, "Remove", "شيلها", {-322, 78}, {190, 50}, kCardDeep, kLilac);
    remove.gameObject().GetChild(0)->GetComponent<engine::Text>()->fontSize = 32;
    remove.gameObject().SetActive(false);
    return row;
}

}  // namespace

void BuildSongList(MenuSceneParts& parts) {
    engine::World& world = parts.canvas->world();
    GameObject& songList = world.CreateObject("SongList", parts.canvas);
    GameObject& viewport = kit::MakeShape(songList, "Viewport", Sprite::Shape::Square,
                                          {0, (kListTop + kListBottom) / 2},
                                          {1080, kListTop - kListBottom}, Color::Clear());
    // A taller phone shows more rows.
    kit::FollowScreen(viewport, engine::ScreenAnchor::Follow::ReachBottom);
    GameObject& content = kit::MakeScrollList(viewport, "Content", 1080, 22, 18, 80);

    auto* menu = content.AddComponent<ui::Menu>();
    menu->scrollView = viewport.GetComponent<engine::ScrollRect>();
    menu->levelsDB = parts.catalogue;
    menu->StarOn = Picture("star_on");
    menu->orangeButton = Picture("button_orange");
    menu->diamondButton = Picture("button_diamond");
    menu->click = parts.click;
    TemplateRow(content, parts);
    parts.menu = menu;

    // A filter that leaves nothing says so.
    GameObject& hint = kit::MakeLabel(viewport, "EmptyHint", "مفيش أغاني هنا لسه", {0, 520},
                                      {900, 120}, 52, kLilac);
    hint.SetActive(false);
    auto* empty = viewport.AddComponent<EmptyListHint>();
    empty->menu = menu;
    empty->hint = &hint;
}

}  // namespace scenes
