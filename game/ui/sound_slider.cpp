/*
 * Turns a slider value into decibels for the mixer and keeps it in the preferences. Start checks
 * the stored value against the slider's range and applies it; SetLevel clamps, applies and stores.
 * Both go through Apply, which makes the conversion.
 */
#include "game/ui/sound_slider.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/storage/player_prefs.h"

namespace {

// The quietest level: -80 dB, silence to the ear. The log of 0 would have no value.
constexpr float kQuietest = 0.0001f;

}  // namespace

void SoundSlider::Start() {
    float level = engine::PlayerPrefs::GetFloat(kKey, kDefault);
    const float lowest = volumeSlider ? volumeSlider->minValue : kQuietest;
    const float highest = volumeSlider ? volumeSlider->maxValue : 1.0f;
    if (!std::isfinite(level) || level < lowest || level > highest) {
        engine::LogWarning("Stored " + std::string(kKey) + " " + std::to_string(level) +
                           " is outside " + std::to_string(lowest) + " to " +
                           std::to_string(highest) + "; using " + std::to_string(kDefault));
        level = kDefault;
    }
    if (volumeSlider) volumeSlider->SetValueWithoutNotify(level);
    Apply(level);  // nothing new to remember
}

void SoundSlider::SetLevel(float sliderValue) {
    // fmax ignores a NaN operand, so without this test a NaN would be stored as the quietest
    // level.
    if (!std::isfinite(sliderValue)) return;
    sliderValue = std::fmin(std::fmax(sliderValue, kQuietest), 1.0f);
    Apply(sliderValue);
    engine::PlayerPrefs::SetFloat(kKey, sliderValue);
}

void SoundSlider::Apply(float sliderValue) {
    // Amplitude to decibels: 1 gives 0 dB, 0.1 gives -20 dB.
    mixer.SetFloat(kParameter, 20 * std::log10(std::fmax(sliderValue, kQuietest)));
}
