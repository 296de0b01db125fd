#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/ref.h"

// A bar that swells with the loudness of the music where it is playing: every `updateStep` it
// takes the mean level of the next samples of its source's clip and scales its object to it,
// within [minSize, maxSize]. Its beat is a fixed 105 bpm, not the song's.
class Visualizer : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> audioSource;
    float updateStep = 0.1f;
    int32_t sampleDataLength = 1024;
    float currentUpdateTime = 0;
    float clipLoudness = 0;
    std::vector<float> clipSampleData;
    float sizeFactor = 1;
    float minSize = 0;
    float maxSize = 500;
    float bpm = 105;

    void Awake() override;
    void Update() override;

    // The most samples read at a time.
    static constexpr int32_t kMostSamples = 1 << 16;
};
