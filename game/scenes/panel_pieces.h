#pragma once
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/math.h"

namespace engine {
class GameObject;
class Text;
class AudioSource;
}  // namespace engine

// Pieces of the animated panels (the song intro panel, the end-of-song popup). Positions and sizes
// are canvas units.
namespace scenes::pieces {

// The panels' palette: a deep violet card, lilac labels, gold figures.
inline constexpr engine::Color kCard = engine::Color::Rgb(28, 18, 56);
inline constexpr engine::Color kLabel = engine::Color::Rgb(190, 170, 230);
inline constexpr engine::Color kGold = engine::Color::Rgb(255, 205, 60);

// An empty object placed under `parent`: the holder a piece slides in within.
engine::GameObject& MakeHolder(engine::GameObject& parent, const std::string& name,
                               engine::Vec2 position);

// A plain text whose component writes shaped text into it as the panel runs.
engine::Text& MakeText(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color color);

// Sounds of the panels, made here rather than shipped as files: a soft rising swish for a piece
// that slides in, a short bell for a button, a dry tick for a number counting up.
engine::AudioClipPtr SwishSound();
engine::AudioClipPtr BellSound();
engine::AudioClipPtr TickSound();
// A darbuka's deep "dum" and a bright "tak" after it: the logo landing.
engine::AudioClipPtr DrumSound();
// Gives `holder` a sound of the effects group.
engine::AudioSource& AddSound(engine::GameObject& holder, engine::AudioClipPtr clip,
                              float volume = 0.6f);

// A five-pointed star of `radius` (centre to a point), made of a centre disc and five triangles.
engine::GameObject& MakeStar(engine::GameObject& parent, const std::string& name,
                             engine::Vec2 position, float radius, engine::Color color);

}  // namespace scenes::pieces
