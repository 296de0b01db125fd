#pragma once
#include "engine/math.h"

// The game's colours, each name with one value: the game's scenes and the panels the device and
// vendor stand-ins draw (the house advertisement, the sign-in dialog) take theirs from here. A
// shade used in one place only carries that place in its name.
namespace platform::palette {

// Dark ink on bright buttons and labels.
inline constexpr engine::Color kInk = engine::Color::Rgb(20, 10, 40);
inline constexpr engine::Color kMenuInk = engine::Color::Rgb(36, 18, 64);
inline constexpr engine::Color kSignInInk = engine::Color::Rgb(28, 30, 33);  // the dialog's grey

// The stages behind everything, night violet.
inline constexpr engine::Color kMenuStage = engine::Color::Rgb(22, 14, 44);
inline constexpr engine::Color kGameStage = engine::Color::Rgb(10, 8, 22);
inline constexpr engine::Color kTutorialStage = engine::Color::Rgb(16, 10, 34);
inline constexpr engine::Color kAdStage = engine::Color::Rgb(12, 6, 30);

// Cards a shade lighter than their stage.
inline constexpr engine::Color kCard = engine::Color::Rgb(28, 18, 56);  // the song's panels
inline constexpr engine::Color kMenuCard = engine::Color::Rgb(50, 34, 96);
inline constexpr engine::Color kAdCard = engine::Color::Rgb(34, 20, 70);

// Labels and accents.
inline constexpr engine::Color kLilac = engine::Color::Rgb(190, 172, 235);
inline constexpr engine::Color kLabel = engine::Color::Rgb(190, 170, 230);  // lilac, a touch greyer
inline constexpr engine::Color kGold = engine::Color::Rgb(255, 205, 60);
inline constexpr engine::Color kDeepGold = engine::Color::Rgb(255, 200, 40);
inline constexpr engine::Color kPink = engine::Color::Rgb(255, 64, 160);
inline constexpr engine::Color kRose = engine::Color::Rgb(255, 80, 150);
inline constexpr engine::Color kCyan = engine::Color::Rgb(40, 200, 255);
inline constexpr engine::Color kGreen = engine::Color::Rgb(80, 230, 120);
inline constexpr engine::Color kMenuGreen = engine::Color::Rgb(60, 220, 120);

}  // namespace platform::palette
