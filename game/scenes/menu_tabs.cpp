// The three tabs over the song list, as one segmented bar: all songs (on the right, where reading
// starts), the songs stored on the device, the favourites. The chosen tab is lit.
#include <array>
#include <memory>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/scenes/menu_scene_parts.h"
#include "game/scenes/menu_style.h"
#include "game/scenes/scene_kit.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Sprite;
using namespace menu_style;

constexpr float kTabsY = 588;

struct Tab {
    engine::Ref<engine::Image> look;
    engine::Ref<engine::Text> label;
};

// Lights tab `chosen` and dims the others.
void Light(const std::array<Tab, 3>& tabs, int chosen) {
    for (int k = 0; k < 3; ++k) {
        if (auto* look = tabs[k].look.get()) look->color = k == chosen ? kPink : Color::Clear();
        if (auto* label = tabs[k].label.get()) label->color = k == chosen ? Color::White() : kLilac;
    }
}

}  // namespace

void BuildMenuTabs(MenuSceneParts& parts) {
    GameObject& bar = kit::MakeShape(*parts.canvas, "Tabs", Sprite::Shape::RoundedRect, {0, kTabsY},
                                     {960, 96}, kCardDeep);
    bar.GetComponent<engine::Image>()->raycastTarget = true;
    const char* names[3] = {"AllTab", "StoredTab", "FavoritesTab"};
    const char* labels[3] = {"الكل", "المحفوظة", "المفضلة"};
    const float x[3] = {316, 0, -316};
    auto tabs = std::make_shared<std::array<Tab, 3>>();
    for (int k = 0; k < 3; ++k) {
        engine::Button& b =
            kit::MakeButton(bar, names[k], labels[k], {x[k], 0}, {300, 78}, Color::Clear(), kLilac);
        b.gameObject().GetChild(0)->GetComponent<engine::Text>()->bold = true;
        (*tabs)[k] = {b.gameObject().GetComponent<engine::Image>(),
                      b.gameObject().GetChild(0)->GetComponent<engine::Text>()};
        b.onClick.AddListener([tabs, k] { Light(*tabs, k); });
    }
    Light(*tabs, 0);
    parts.tabs = &bar;
}

}  // namespace scenes
