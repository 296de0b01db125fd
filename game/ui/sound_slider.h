#pragma once
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/selectable.h"

// The music slider: its value (above 0 up to 1) sets the mixer's music level, heard at once, and is
// remembered as "MusicVolume" in the key-value store, written to disk at every change. The scene
// keeps this component on an object that is awake from the start, so the remembered level is the
// one heard from the game's first note, before the options are ever opened.
class SoundSlider : public engine::Component {
  public:
    static constexpr const char* kKey = "MusicVolume";
    static constexpr const char* kParameter = "MusicVol";
    static constexpr float kDefault = 0.75f;

    engine::Ref<engine::Slider> volumeSlider;
    engine::AudioMixer mixer;

    // The slider shows the remembered level (0.75 when none is) and the mixer plays at it.
    void Start() override;
    // Bound to the slider's value changes.
    void SetLevel(float sliderValue);

  private:
    void Apply(float sliderValue);
};
