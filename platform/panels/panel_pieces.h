#pragma once
#include <string>

#include "engine/math.h"
#include "engine/sprite.h"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

// The pieces the stand-in vendor panels are built from (the house advertisement, the social
// network's sign-in dialog). They stand over the game's own scenes, so they cannot use its scene
// kit. Positions and sizes are canvas units.
namespace platform::panels {

// A full-canvas root of its own, laid out in canvas units, with a canvas component drawn
// `sortingOrder` above the scene.
engine::GameObject& Overlay(const std::string& name, int sortingOrder);

// A picture-less image: a built-in shape in a colour, that lets touches through.
engine::GameObject& Shape(engine::GameObject& parent, const std::string& name,
                          engine::Sprite::Shape shape, engine::Vec2 position, engine::Vec2 size,
                          engine::Color color);

// A one-line text that shows `arabic` shaped (diacritics kept, Arabic-Indic digits).
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& arabic,
                    engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color,
                    bool bold = false);

// Makes a shape from Shape a button: it catches touches from then on.
engine::Button& Pressable(engine::GameObject& shape);

}  // namespace platform::panels
