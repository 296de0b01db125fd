#pragma once
#include <string>

#include "engine/math.h"
#include "engine/sprite.h"
#include "platform/panels/palette.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The menu scene's palette and pictures: a night-violet stage, cards a shade lighter, gold coins,
// pink for the chosen tab.
namespace scenes::menu_style {

using platform::palette::kCyan;
using platform::palette::kGold;
using platform::palette::kLilac;
using platform::palette::kMenuCard;
using platform::palette::kMenuGreen;
using platform::palette::kMenuInk;
using platform::palette::kMenuStage;
using platform::palette::kPink;
inline constexpr engine::Color kHeader = engine::Color::Rgb(34, 22, 68);
inline constexpr engine::Color kCardDeep = engine::Color::Rgb(30, 20, 60);
inline constexpr engine::Color kPopupCard = engine::Color::Rgb(44, 30, 88);
inline constexpr engine::Color kDim = engine::Color::Rgb(6, 3, 16, 215);
inline constexpr engine::Color kPill = engine::Color::Rgb(14, 8, 32, 220);
inline constexpr engine::Color kShadow = engine::Color::Rgb(0, 0, 0, 120);

// A picture of the menu's own: "Sprites/UI/<name>".
engine::SpritePtr Picture(const std::string& name);

// An image of a picture that takes no touch.
engine::GameObject& MakeIcon(engine::GameObject& parent, const std::string& name,
                             const std::string& picture, engine::Vec2 position, engine::Vec2 size);

// A value written at run time, over its face copy (a soft shadow just below it): the object is
// the face, its child "Value" the value. Both are returned.
struct ShadowedText {
    engine::Text* value;
    engine::Text* face;
};
ShadowedText MakeShadowedText(engine::GameObject& parent, const std::string& name,
                              engine::Vec2 position, engine::Vec2 size, float fontSize,
                              engine::Color color);

}  // namespace scenes::menu_style
