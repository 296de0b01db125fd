// The four tabs over the song list, as one segmented bar: all songs (on the right, where reading
// starts), the player's own songs, the songs stored on the device, the favourites. The chosen tab
// is lit.
#include <array>
#include <memory>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/menu.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using namespace menu_style;

constexpr float kTabsY = 588;
constexpr int kTabs = 4;

struct Tab {
    engine::Ref<engine::Image> look;
    engine::Ref<engine::Text> label;
};

// Lights tab `chosen` and dims the others.
void Light(const std::array<Tab, kTabs>& tabs, int chosen) {
    for (int k = 0; k < kTabs; ++k) {
        if (auto* look = tabs[k].look.get()) look->color = k == chosen ? kPink : Color::Clear();
        if (auto* label = tabs[k].label.get()) label->color = k == chosen ? Color::White() : kLilac;
    }
}

}  // namespace

void BuildMenuTabs(MenuSceneParts& parts) {
    GameObject& bar = kit::MakeShape(*parts.canvas, "Tabs", Sprite::Shape::RoundedRect, {0, kTabsY},
                                     {960, 96}, kCardDeep);
    bar.GetComponent<engine::Image>()->raycastTarget = true;
    const char* names[kTabs] = {"AllTab", "OwnTab", "StoredTab", "FavoritesTab"};
    const char* labels[kTabs] = {"الكل", "أغانيك", "المحفوظة", "المفضلة"};
    const float x[kTabs] = {357, 119, -119, -357};
    auto tabs = std::make_shared<std::array<Tab, kTabs>>();
    for (int k = 0; k < kTabs; ++k) {
        engine::Button& b =
            kit::MakeButton(bar, names[k], labels[k], {x[k], 0}, {228, 78}, Color::Clear(), kLilac);
        b.gameObject().GetChild(0)->GetComponent<engine::Text>()->bold = true;
        (*tabs)[k] = {b.gameObject().GetComponent<engine::Image>(),
                      b.gameObject().GetChild(0)->GetComponent<engine::Text>()};
        b.onClick.AddListener([tabs, k] { Light(*tabs, k); });
    }
    // After a song is added or removed the menu opens on the player's songs.
    Light(*tabs, ui::Menu::openOnOwnSongs ? 1 : 0);
    parts.tabs = &bar;
}

}  // namespace scenes
