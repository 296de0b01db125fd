// The search field in the room above the song list: a dark pill with the magnifier on the right,
// where an Arabic title begins, the typed text right-aligned after it, a hint while nothing is
// typed and a clear button on the left while something is.
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/catalogue/artists_database.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/menu.h"
#include "game/ui/song_search_field.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using namespace menu_style;

void BuildMenuSearch(MenuSceneParts& parts, GameObject& slot) {
    const engine::Vec2 size = slot.transform.size;
    GameObject& pill =
        kit::MakeShape(slot, "Field", Sprite::Shape::RoundedRect, {0, 0}, size, kCardDeep);
    pill.GetComponent<engine::Image>()->raycastTarget = true;  // a tap anywhere on it types into it
    auto* field = pill.AddComponent<engine::InputField>();
    field->characterLimit = 40;

    MakeIcon(pill, "Magnifier", "search", {size.x / 2 - 52, 0}, {52, 52});

    GameObject& query = pill.world().CreateObject("Query", &pill);
    query.transform.localPosition = {-20, 0};
    query.transform.size = {size.x - 220, size.y - 10};
    auto* shown = query.AddComponent<engine::Text>();
    shown->fontSize = 44;
    shown->color = Color::White();
    shown->wrap = false;
    shown->alignment = engine::TextAnchor::MiddleRight;

    GameObject& hint = kit::MakeLabel(pill, "Placeholder", "دوّر على أغنية أو مطرب", {-20, 0},
                                      {size.x - 220, size.y - 10}, 40, kLilac);
    if (auto* text = hint.GetComponent<engine::Text>())
        text->alignment = engine::TextAnchor::MiddleRight;

    engine::Button& clear = kit::MakeButton(pill, "ClearButton", "×", {-size.x / 2 + 48, 0},
                                            {64, 64}, kMenuCard, kLilac);
    if (GameObject* label = clear.gameObject().Find("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = 56;

    auto* search = pill.AddComponent<ui::SongSearchField>();
    search->inputField = field;
    search->shownText = shown;
    search->placeholder = hint;
    search->clearButton = clear.gameObject();
    clear.onClick.AddListener(search, &ui::SongSearchField::Clear);
    parts.menu->searchField = search;
    // The search finds songs by their artists' names too.
    auto artists = std::make_shared<ArtistsDatabase>();
    std::string error;
    if (!ArtistsDatabase::LoadShipped(*artists, &error)) engine::LogError(error);
    parts.menu->artistsDB = std::move(artists);

    // A new search starts at the top of the list, where its first songs are.
    GameObject* list = parts.canvas->Find("SongList/Viewport");
    if (auto* scroll = list ? list->GetComponent<engine::ScrollRect>() : nullptr)
        field->onValueChanged.AddListener(
            [ref = engine::Ref<engine::ScrollRect>(scroll)](const std::string&) {
                if (engine::ScrollRect* s = ref.get()) s->SetOffset(0);
            });
}

}  // namespace scenes
