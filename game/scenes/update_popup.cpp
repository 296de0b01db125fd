/*
 * Builds the popup's object tree and the component that drives it, and returns that component. The
 * check sits on its own object beside the popup, not inside it, so hiding the popup leaves the
 * check's object active. Pieces are made parent first; then the popup root, both buttons and the
 * description text are handed to the check's fields. No click handler is attached here, the
 * buttons are only passed on.
 */
#include "game/scenes/update_popup.h"

#include "engine/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/services/new_updates_popup_ui.h"
#include "game/ui/right_to_left_text.h"

namespace scenes {

NewUpdatesPopupUI& BuildUpdatePopup(engine::GameObject& canvas) {
    using engine::Color;
    using engine::Sprite;
    engine::World& world = canvas.world();
    engine::GameObject& holder = world.CreateObject("UpdateCheck", &canvas);
    auto* check = holder.AddComponent<NewUpdatesPopupUI>();
    check->jsonDataURL = engine::Settings::GetString("update.jsonDataURL");

    engine::GameObject& popup = world.CreateObject("UpdatePopup", &canvas);
    popup.transform.size = {1080, 1920};
    engine::GameObject& dim = kit::MakeShape(popup, "Background", Sprite::Shape::Square, {0, 0},
                                             kit::kScreenFill, Color::Rgb(0, 0, 0, 190));
    // The dim fills the screen and catches touches, so they don't fall through to what lies behind
    // the popup.
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    engine::GameObject& card = kit::MakeShape(popup, "Box", Sprite::Shape::RoundedRect, {0, 0},
                                              {900, 900}, Color::Rgb(28, 18, 56));
    kit::PopsIn(card);
    kit::MakeShape(card, "Glow", Sprite::Shape::Glow, {0, 330}, {700, 420},
                   Color::Rgb(255, 64, 160, 110));
    kit::MakeLabel(card, "Title", "نسخة جديدة نزلت!", {0, 320}, {820, 140}, 92, pieces::kGold);

    // The document's description, wrapped in its box between the title and the buttons and
    // clipped to it.
    engine::GameObject& box = world.CreateObject("DescriptionBox", &card);
    // With positions taken at centres, the box spans y from -65 to 235: 15 units below the title's
    // lower edge at 250 and 30 above the update button's top at -95. A taller box would run into
    // one of them.
    box.transform.localPosition = {0, 85, 0};
    box.transform.size = {760, 300};
    box.AddComponent<engine::RectMask2D>();
    engine::GameObject& text = world.CreateObject("Description", &box);
    text.transform.size = {760, 300};
    auto* description = text.AddComponent<RightToLeftText>();
    description->alignment = engine::TextAnchor::MiddleCenter;
    description->fontSize = 46;
    description->color = Color::White();
    description->wrap = true;
    description->SetText("حدّث اللعبة عشان توصلك الأغاني والمراحل الجديدة");

    engine::Button& update =
        kit::MakeButton(card, "UpdateButton", "حدّث دلوقتي", {0, -170}, {620, 150},
                        Color::Rgb(80, 230, 120), Color::Rgb(20, 10, 40));
    engine::Button& notNow =
        kit::MakeButton(card, "NotNowButton", "مش دلوقتي", {0, -340}, {420, 120},
                        Color::Rgb(255, 255, 255, 40), pieces::kLabel);
    check->uiCanvas = &popup;
    check->uiUpdateButton = &update;
    check->uiNotNowButton = &notNow;
    check->uiDescriptionText = description;
    // Hidden only after the tree is complete and the check holds its references.
    popup.SetActive(false);
    return *check;
}

}  // namespace scenes
