/*
 * Loads the menu's sprites by name and assembles the small picture and text objects that the
 * scene's builders hang under their own parents.
 */
#include "game/scenes/menu_style.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace scenes::menu_style {

engine::SpritePtr Picture(const std::string& name) {
    engine::SpritePtr sprite = engine::Resources::LoadSprite("Sprites/UI/" + name);
    // A missing picture is only logged; the null sprite still goes back to the caller, so building
    // carries on.
    if (!sprite) engine::LogError("Menu: the picture Sprites/UI/" + name + " is missing");
    return sprite;
}

engine::GameObject& MakeIcon(engine::GameObject& parent, const std::string& name,
                             const std::string& picture, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    obj.transform.size = size;
    auto* image = obj.AddComponent<engine::Image>();
    image->sprite = Picture(picture);
    image->preserveAspect = true;
    // A caller that wants presses turns this back on afterwards, as the song row's favourite heart
    // does.
    image->raycastTarget = false;
    return obj;
}

ShadowedText MakeShadowedText(engine::GameObject& parent, const std::string& name,
                              engine::Vec2 position, engine::Vec2 size, float fontSize,
                              engine::Color color) {
    // Both copies share size, font size and weight, so their glyphs line up; neither gets its
    // string here, so callers write it to both.
    auto make = [&](engine::GameObject& holder, const std::string& n, engine::Vec2 at,
                    engine::Color c) {
        engine::GameObject& obj = holder.world().CreateObject(n, &holder);
        obj.transform.localPosition = {at.x, at.y};
        obj.transform.size = size;
        auto* text = obj.AddComponent<engine::Text>();
        text->fontSize = fontSize;
        text->color = c;
        text->bold = true;
        text->wrap = false;
        return text;
    };
    engine::Text* face = make(parent, name, position, kShadow);
    // The offset is relative to the face: with position {10, 20} the value lands at {10, 23}, and
    // it moves with the face.
    engine::Text* value = make(face->gameObject(), "Value", {0, 3}, color);
    return {value, face};
}

}  // namespace scenes::menu_style
