/*
 * Builds panels out of engine objects: a canvas root in the current world, then images, one-line
 * texts and buttons hung under a parent in that parent's own world. Each call hands back a
 * reference to what it created, so a panel grows by passing one result on as the next parent. An
 * image starts out ignoring touches, and the button step turns them on.
 */
#include "platform/panels/panel_pieces.h"

#include "engine/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/arabic/shaper.h"

namespace platform::panels {

engine::GameObject& Overlay(const std::string& name, int sortingOrder) {
    engine::GameObject& root = engine::World::Current().CreateObject(name);
    // The inverse scale lets children use plain canvas numbers: at 100 units per world unit, for
    // example, it would be 0.01.
    const float s = 1 / engine::CanvasMetrics::kUnitsPerWorldUnit;
    root.transform.localScale = {s, s, s};
    root.transform.size = {engine::CanvasMetrics::kWidth, engine::CanvasMetrics::kHeight};
    root.AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
}

engine::GameObject& Shape(engine::GameObject& parent, const std::string& name,
                          engine::Sprite::Shape shape, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    obj.transform.size = size;
    auto* image = obj.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Builtin(shape);
    image->color = color;
    image->raycastTarget = false;
    return obj;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& arabic,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color,
                    bool bold) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    obj.transform.size = size;
    auto* text = obj.AddComponent<engine::Text>();
    // Shaping happens once, here, so code that later assigns the text itself has to shape it
    // first.
    text->text = platform::arabic::Fix(arabic, true, true);
    text->fontSize = fontSize;
    text->color = color;
    text->bold = bold;
    text->wrap = false;
    return *text;
}

engine::Button& Pressable(engine::GameObject& shape) {
    // The object must already carry an Image, as one from Shape does.
    shape.GetComponent<engine::Image>()->raycastTarget = true;
    return *shape.AddComponent<engine::Button>();
}

}  // namespace platform::panels
