/*
 * Builds the popup once as a hidden tree: a dim, a card over it, and on the card two lines of text
 * and a button. One helper makes both lines, centred and wrapping. The default message is set
 * here, and the returned pointers let a caller reword it before showing the popup.
 */
#include "game/scenes/ad_info_popup.h"

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/panel_pieces.h"
#include "game/scenes/scene_kit.h"
#include "game/services/ad_texts.h"
#include "game/ui/right_to_left_text.h"

namespace scenes {
namespace {

RightToLeftText& Line(engine::GameObject& parent, const char* name, engine::Vec2 at,
                      engine::Vec2 size, float fontSize, engine::Color color, bool bold) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {at.x, at.y};
    obj.transform.size = size;
    auto* text = obj.AddComponent<RightToLeftText>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    text->wrap = true;
    return *text;
}

}  // namespace

AdInfoPopup BuildAdInfoPopup(engine::GameObject& canvas) {
    using engine::Color;
    engine::GameObject& popup = canvas.world().CreateObject("AdInfoPopup", &canvas);
    popup.transform.size = {1080, 1920};
    engine::GameObject& dim =
        kit::MakeShape(popup, "Background", engine::Sprite::Shape::Square, {0, 0},
                       kit::kPoppingDimSize, Color::Rgb(0, 0, 0, 200));
    // The dim catches touches, so they don't reach the panels behind the popup.
    dim.GetComponent<engine::Image>()->raycastTarget = true;
    engine::GameObject& card = kit::MakeShape(popup, "Box", engine::Sprite::Shape::RoundedRect,
                                              {0, 0}, {860, 620}, pieces::kCard);
    // Full alpha whatever kCard carries, so the dimmed screen doesn't show through behind the
    // text.
    card.GetComponent<engine::Image>()->color.a = 1;
    RightToLeftText& title = Line(card, "Title", {0, 190}, {760, 130}, 96, pieces::kGold, true);
    title.SetText(ad_texts::kNotAvailableTitle);
    // The boxes stack without overlapping: the title ends at 190 - 65 = 125, this one spans 120 to
    // -100, and the button starts at -135.
    RightToLeftText& desc = Line(card, "Text", {0, 10}, {740, 220}, 54, Color::White(), false);
    desc.SetText(ad_texts::kNotAvailableText);
    engine::Button& ok = kit::MakeButton(card, "OkButton", "حاضر", {0, -200}, {400, 130},
                                         Color::Rgb(80, 230, 120), Color::Rgb(20, 10, 40));
    kit::PopsIn(popup);
    kit::ShrinksAway(ok, popup);
    popup.SetActive(false);
    return {&popup, &title, &desc};
}

}  // namespace scenes
