#pragma once
#include <vector>

#include "engine/component.h"

// Listens to what the player hears: every frame the spectrum of the whole output, whose lowest
// bin (the bass) drives the beat-synced decorations through the values shared with them. Its
// timings follow the song's tempo.
class AudioSpectrum : public engine::Component {
  public:
    std::vector<float> m_audioSpectrum;

    // Shared with every AudioSyncer: the bass level (first bin x 100), the least time between two
    // beats, and how long a beat's move lasts (seconds).
    static inline float spectrumValue = 0;
    static inline float timeStep = 0;
    static inline float timeToBeat = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;  // the next scene starts from silence
};
