#include "game/scenes/panel_pieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_cache.h"
#include "engine/game_object.h"
#include "engine/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/scenes/scene_kit.h"

namespace scenes::pieces {
namespace {

constexpr int kRate = 44100;
constexpr double kPi = std::numbers::pi;

// A mono clip from a function of time in seconds; the shaper keeps its values within -1..1. Made
// once and kept in the cache folder: computing them took a third of the intro's build. Count up
// `version` when a sound's function changes.
template <class Wave>
engine::AudioClipPtr Synthesize(const char* name, uint32_t version, double seconds, Wave wave) {
    engine::ClipRecipe recipe;
    recipe.name = name;
    recipe.version = version;
    recipe.frequency = kRate;
    recipe.channels = 1;
    recipe.samples = static_cast<int64_t>(seconds * kRate);
    recipe.sample = [wave](int64_t i) {
        return static_cast<float>(wave(static_cast<double>(i) / kRate));
    };
    return engine::CachedClip(recipe);
}

}  // namespace

engine::GameObject& MakeHolder(engine::GameObject& parent, const std::string& name,
                               engine::Vec2 position) {
    engine::GameObject& obj = parent.world().CreateObject(name, &parent);
    obj.transform.localPosition = {position.x, position.y};
    return obj;
}

engine::Text& MakeText(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                       engine::Vec2 size, float fontSize, engine::Color color) {
    engine::GameObject& obj = MakeHolder(parent, name, position);
    obj.transform.size = size;
    auto* text = obj.AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->bold = true;
    text->wrap = false;
    return *text;
}

engine::AudioClipPtr SwishSound() {
    static const engine::AudioClipPtr clip = Synthesize("swish", 1, 0.18, [](double t) {
        // A chirp from 300 to 900 Hz under a quick rise and a slower fall.
        const double f = 300 + 600 * t / 0.18;
        const double envelope = std::min(1.0, t / 0.02) * std::exp(-t * 18);
        return 0.35 * envelope * std::sin(2 * kPi * f * t);
    });
    return clip;
}

engine::AudioClipPtr BellSound() {
    static const engine::AudioClipPtr clip = Synthesize("bell", 1, 0.35, [](double t) {
        const double envelope = std::exp(-t * 12);
        return 0.4 * envelope *
               (0.7 * std::sin(2 * kPi * 880 * t) + 0.3 * std::sin(2 * kPi * 1760 * t));
    });
    return clip;
}

engine::AudioClipPtr TickSound() {
    static const engine::AudioClipPtr clip = Synthesize("tick", 1, 0.03, [](double t) {
        return 0.3 * std::exp(-t * 150) * std::sin(2 * kPi * 1500 * t);
    });
    return clip;
}

engine::AudioClipPtr DrumSound() {
    static const engine::AudioClipPtr clip = Synthesize("drum", 1, 0.5, [](double t) {
        // The dum: a skin tone falling from 140 to 70 Hz; the tak, 0.18 s later: a short ring
        // of the rim with a little noise-like inharmonic partial.
        const double dumPitch = 70 + 70 * std::exp(-t * 30);
        const double dum = 0.6 * std::exp(-t * 9) * std::sin(2 * kPi * dumPitch * t);
        const double u = t - 0.18;
        const double tak =
            u < 0 ? 0.0
                  : 0.3 * std::exp(-u * 60) *
                        (std::sin(2 * kPi * 1200 * u) + 0.6 * std::sin(2 * kPi * 2750 * u));
        return std::clamp(dum + tak, -1.0, 1.0);
    });
    return clip;
}

engine::AudioSource& AddSound(engine::GameObject& holder, engine::AudioClipPtr clip, float volume) {
    auto* sound = holder.AddComponent<engine::AudioSource>();
    sound->SetClip(std::move(clip));
    sound->volume = volume;
    sound->outputMixerGroup = "Effects";
    return *sound;
}

// The points are triangles standing on the sides of the inner pentagon (which the disc fills),
// turned 72 degrees apart.
engine::GameObject& MakeStar(engine::GameObject& parent, const std::string& name,
                             engine::Vec2 position, float radius, engine::Color color) {
    engine::GameObject& star = MakeHolder(parent, name, position);
    const float inner = radius * 0.382f;               // centre to an inner corner
    const float side = inner * std::cos(kPi / 5);      // centre to the middle of a pentagon side
    const float base = 2 * inner * std::sin(kPi / 5);  // a point's base width
    const float height = radius - static_cast<float>(side);
    kit::MakeShape(star, "Core", engine::Sprite::Shape::Circle, {0, 0},
                   {2 * inner * 0.97f, 2 * inner * 0.97f}, color);
    for (int k = 0; k < 5; ++k) {
        const double turn = k * 2 * kPi / 5;
        const float reach = static_cast<float>(side) + height / 2;
        engine::GameObject& point =
            kit::MakeShape(star, "Point" + std::to_string(k), engine::Sprite::Shape::Triangle,
                           {static_cast<float>(-std::sin(turn)) * reach,
                            static_cast<float>(std::cos(turn)) * reach},
                           {base * 1.02f, height}, color);
        point.transform.localRotation = static_cast<float>(turn * 180 / kPi);
    }
    return star;
}

}  // namespace scenes::pieces
