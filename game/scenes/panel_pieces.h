#pragma once
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/math.h"
#include "platform/panels/palette.h"

namespace engine {
class GameObject;
class Text;
class AudioSource;
}  // namespace engine

// Pieces of the animated panels (the song intro panel, the end-of-song popup). Positions and sizes
// are canvas units.
namespace scenes::pieces {

// The panels' colours: a deep violet card, lilac labels, gold figures.
using platform::palette::kCard;
using platform::palette::kGold;
using platform::palette::kLabel;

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
