#pragma once
#include <string>

#include "engine/math.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "platform/panels/palette.h"

class RightToLeftText;

namespace engine {
class GameObject;
class Button;
}  // namespace engine

// Pieces the rewards, quests and statistics panels share. Positions and sizes are canvas units.
namespace scenes::progression {

// The screens' palette: the night of the statistics screen, its cards, and the accents.
inline constexpr engine::Color kNight = engine::Color::Rgb(14, 10, 34);
inline constexpr engine::Color kCardFace = engine::Color::Rgb(34, 24, 70);  // opaque
inline constexpr engine::Color kTrack = engine::Color::Rgb(56, 44, 100);
using platform::palette::kInk;
inline constexpr engine::Color kTeal = engine::Color::Rgb(60, 200, 170);
using platform::palette::kRose;
inline constexpr engine::Color kSky = engine::Color::Rgb(40, 170, 255);

// The reward icons drawn by content/icons.py: "vip", "gem", "health", "coins", "ads", "gift".
engine::SpritePtr Icon(const std::string& name);

// An image of a reward icon, its proportions kept.
engine::GameObject& MakeIcon(engine::GameObject& parent, const std::string& name,
                             const std::string& icon, engine::Vec2 position, float size);

// A right-to-left text for Arabic as stored; `wrap` breaks long paragraphs between words.
RightToLeftText& MakeArabic(engine::GameObject& parent, const std::string& name,
                            const std::string& text, engine::Vec2 position, engine::Vec2 size,
                            float fontSize, engine::Color color,
                            engine::TextAnchor alignment = engine::TextAnchor::MiddleRight,
                            bool wrap = false);

// A popup over the dimmed screen: a backdrop that takes every touch behind it and an opaque card
// "Card" under it, returned. The popup object itself is `name` under `parent`, hidden.
engine::GameObject& MakePopup(engine::GameObject& parent, const std::string& name,
                              engine::Vec2 cardSize, engine::GameObject** card);

// A round "×" at the card's top left corner that hides `popup`.
engine::Button& MakeCloseButton(engine::GameObject& card, engine::GameObject& popup);

}  // namespace scenes::progression
