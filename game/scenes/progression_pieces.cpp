/*
 * Builds the small pieces that panels are put together from: icons, right-to-left texts, and a
 * hidden popup with its close button. Each function creates its object under the given parent,
 * sets it up and hands back a reference, so callers go on adjusting what they receive. Nothing is
 * kept here between calls. A popup is made in two steps: MakePopup gives the card, then
 * MakeCloseButton takes that card and popup.
 */
#include "game/scenes/progression_pieces.h"

#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/scenes/scene_kit.h"
#include "game/ui/right_to_left_text.h"

namespace scenes::progression {

engine::SpritePtr Icon(const std::string& name) {
    engine::SpritePtr sprite = engine::Resources::LoadSprite("Sprites/Rewards/" + name);
    // A sprite that fails to load is replaced by a plain circle, so callers get a visible shape in
    // place of a null sprite.
    return sprite ? sprite : engine::Sprite::Builtin(engine::Sprite::Shape::Circle);
}

engine::GameObject& MakeIcon(engine::GameObject& parent, const std::string& name,
                             const std::string& icon, engine::Vec2 position, float size) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    obj.transform.size = {size, size};
    auto* image = obj.AddComponent<engine::Image>();
    image->sprite = Icon(icon);
    // The box is square, so an icon of other proportions is fitted inside it, not stretched.
    image->preserveAspect = true;
    image->raycastTarget = false;
    return obj;
}

RightToLeftText& MakeArabic(engine::GameObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 position, engine::Vec2 size,
                            float fontSize, engine::Color color, engine::TextAnchor alignment,
                            bool wrap) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    obj.transform.size = size;
    auto* rtl = obj.AddComponent<RightToLeftText>();
    rtl->fontSize = fontSize;
    rtl->color = color;
    rtl->alignment = alignment;
    rtl->wrap = wrap;
    // The look is set before the text is handed over. Callers may still change the returned
    // component, as the quests panel does with bold and lineSpacing.
    rtl->SetText(text);
    return *rtl;
}

engine::GameObject& MakePopup(engine::GameObject& parent, const std::string& name,
                              engine::Vec2 cardSize, engine::GameObject** card) {
    engine::GameObject& popup = parent.world().CreateObject(name, &parent);
    popup.transform.size = {1080, 1920};
    engine::GameObject& dim =
        kit::MakeShape(popup, "Backdrop", engine::Sprite::Shape::Square, {0, 0},
                       kit::kPoppingDimSize, engine::Color::Rgb(0, 0, 0, 190));
    dim.GetComponent<engine::Image>()->raycastTarget = true;  // nothing behind takes a touch
    // The glow spreads past the card: a card of 800 by 1000 gets a glow of 1200 by 1400.
    kit::MakeShape(popup, "Glow", engine::Sprite::Shape::Glow, {0, 0},
                   {cardSize.x * 1.5f, cardSize.y * 1.4f}, engine::Color::Rgb(120, 60, 220, 120));
    engine::GameObject& face = kit::MakeShape(popup, "Card", engine::Sprite::Shape::RoundedRect,
                                              {0, 0}, cardSize, kCardFace);
    face.GetComponent<engine::Image>()->raycastTarget = true;
    if (card) *card = &face;
    // This adds the ScaleTween that MakeCloseButton binds to, so a popup made without it can't be
    // passed there.
    kit::PopsIn(popup);
    popup.SetActive(false);
    return popup;
}

engine::Button& MakeCloseButton(engine::GameObject& card, engine::GameObject& popup) {
    // The button becomes a child of the card, so the card's centre is {0, 0} here and only its
    // size matters. That size must already be set.
    const engine::Vec2 size = card.transform.size;
    engine::Button& close = kit::MakeCloseButton(card, {0, 0}, size);
    kit::ShrinksAway(close, popup);
    return close;
}

}  // namespace scenes::progression
