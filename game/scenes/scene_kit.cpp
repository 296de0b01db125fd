/*
 * Supplies the shared building blocks of the scenes: the canvas, shapes, labels, buttons, scroll
 * lists and the opening and closing of popups. Larger pieces are built from smaller ones, with
 * MakeShape at the bottom, and sizes are read once while building, so a later resize isn't
 * followed. Popups need an order of calls: PopsIn first, then ShrinksAway for each button that
 * closes them.
 */
#include "game/scenes/scene_kit.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/world.h"
#include "game/ui/arabic_text.h"
#include "game/ui/scale_tween.h"
#include "platform/panels/panel_pieces.h"

namespace scenes::kit {

engine::GameObject& MakeCanvas(engine::World& world) {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    // Scaling the root lets everything below it be placed in canvas units: a child at x =
    // kUnitsPerWorldUnit lands one world unit from the canvas centre.
    const float s = 1 / engine::CanvasMetrics::kUnitsPerWorldUnit;
    canvas.transform.localScale = {s, s, s};
    canvas.transform.size = {engine::CanvasMetrics::kWidth, engine::CanvasMetrics::kHeight};
    canvas.AddComponent<engine::Canvas>();
    return canvas;
}

engine::GameObject& MakeShape(engine::GameObject& parent, const std::string& name,
                              engine::Sprite::Shape shape, engine::Vec2 position, engine::Vec2 size,
                              engine::Color color) {
    return platform::panels::Shape(parent, name, shape, position, size, color);
}

engine::GameObject& MakeLabel(engine::GameObject& parent, const std::string& name,
                              const std::string& arabic, engine::Vec2 position, engine::Vec2 size,
                              float fontSize, engine::Color color) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    obj.transform.size = size;
    auto* text = obj.AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::TextAnchor::MiddleCenter;
    auto* shaped = obj.AddComponent<ArabicText>();
    // The string goes to ArabicText, while the Text beside it is given only size, colour and
    // alignment.
    shaped->arabicText = arabic;
    return obj;
}

engine::Button& MakeButton(engine::GameObject& parent, const std::string& name,
                           const std::string& arabic, engine::Vec2 position, engine::Vec2 size,
                           engine::Color color, engine::Color labelColor) {
    engine::GameObject& obj =
        MakeShape(parent, name, engine::Sprite::Shape::RoundedRect, position, size, color);
    obj.GetComponent<engine::Image>()->raycastTarget = true;
    // The letters take 45% of the button's height: a button 110 high gets a font size of 49.5.
    MakeLabel(obj, "Label", arabic, {0, 0}, size, size.y * 0.45f, labelColor);
    engine::Button& button = *obj.AddComponent<engine::Button>();
    ReachesAThumb(button);
    return button;
}

// The window must already have an Image, since it is used without a null check. Rows belong under
// the returned list, not under the window: the list is what the ScrollRect moves, and the window
// stays still and clips it.
engine::GameObject& MakeScrollList(engine::GameObject& window, const std::string& name, float width,
                                   float spacing, float paddingTop, float paddingBottom) {
    window.GetComponent<engine::Image>()->raycastTarget = true;  // a drag between the rows scrolls
    window.AddComponent<engine::RectMask2D>();
    auto* scroll = window.AddComponent<engine::ScrollRect>();
    engine::GameObject& list = window.world().CreateObject(name, &window);
    // Only the width is fixed here; the height starts at 0, as the list has no rows yet.
    list.transform.size = {width, 0};
    auto* layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->paddingTop = paddingTop;
    layout->paddingBottom = paddingBottom;
    scroll->content = &list;
    scroll->viewport = &window;
    return list;
}

// Widens the touch area of a small button without changing how it looks, through a clear child
// centred on it. Set the button's size before calling this.
void ReachesAThumb(engine::Button& button) {
    engine::GameObject& obj = button.gameObject();
    const engine::Vec2 size = obj.transform.size;
    // Both sides must be large enough to skip the extra area. If the least were 100, a button of
    // 230 by 40 would get an area of 230 by 100: the short side grows and the long one is kept.
    if (size.x >= kLeastTouch && size.y >= kLeastTouch) return;
    engine::GameObject& reach = MakeShape(
        obj, "Reach", engine::Sprite::Shape::Square, {0, 0},
        {std::max(size.x, kLeastTouch), std::max(size.y, kLeastTouch)}, engine::Color::Clear());
    reach.GetComponent<engine::Image>()->raycastTarget = true;
}

// Places the button from the card's centre and size, both in the parent's coordinates. A card of
// 960 by 1200 at {0, 0} puts it at {-410, 530}, and its radius of 60 within the inset of 70 leaves
// 10 units to the card's edges. No action is bound here, so the caller must add one.
engine::Button& MakeCloseButton(engine::GameObject& parent, engine::Vec2 cardAt,
                                engine::Vec2 cardSize) {
    constexpr float kSide = 120, kInset = 70;
    engine::GameObject& obj =
        MakeShape(parent, "CloseButton", engine::Sprite::Shape::Circle,
                  {cardAt.x - cardSize.x / 2 + kInset, cardAt.y + cardSize.y / 2 - kInset},
                  {kSide, kSide}, engine::Color::Rgb(255, 255, 255, 50));
    obj.GetComponent<engine::Image>()->raycastTarget = true;
    // Two bars crossing at the centre, turned 45 degrees either way, draw the cross.
    for (float turn : {45.0f, -45.0f}) {
        engine::GameObject& bar =
            MakeShape(obj, turn > 0 ? "Bar" : "Bar2", engine::Sprite::Shape::RoundedRect, {0, 0},
                      {64, 12}, engine::Color::White());
        bar.transform.localRotation = turn;
    }
    return *obj.AddComponent<engine::Button>();
}

void FollowScreen(engine::GameObject& obj, engine::ScreenAnchor::Follow follow) {
    obj.AddComponent<engine::ScreenAnchor>()->follow = follow;
}

void PopsIn(engine::GameObject& popup) {
    auto* pop = popup.AddComponent<ScaleTween>();
    pop->inDuration = 0.3f;
    // OutBack runs a little past the full size and settles back; InBack, on closing, swells
    // slightly before it shrinks.
    pop->easeInType = engine::Ease::OutBack;
    pop->outDuration = 0.2f;
    pop->easeOutType = engine::Ease::InBack;
    pop->autoReverse = false;
}

void ShrinksAway(engine::Button& button, engine::GameObject& popup) {
    // The ScaleTween is looked up now, not when the button is pressed, so PopsIn must already have
    // run on this popup.
    button.onClick.AddListener(popup.GetComponent<ScaleTween>(), &ScaleTween::Close);
}

}  // namespace scenes::kit
