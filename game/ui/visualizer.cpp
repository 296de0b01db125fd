/*
 * Turns the clip's samples at the play position into a uniform scale. Awake makes the buffer
 * length valid before Update divides by it; Update then works only once enough frame time has
 * gathered.
 */
#include "game/ui/visualizer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

void Visualizer::Awake() {
    if (sampleDataLength <= 0 || sampleDataLength > kMostSamples) {
        engine::LogWarning("Visualizer: \"" + gameObject().name + "\" reads " +
                           std::to_string(sampleDataLength) + " samples at a time; 1 to " +
                           std::to_string(kMostSamples) + " are allowed, 1024 taken");
        sampleDataLength = 1024;
    }
    clipSampleData.assign(sampleDataLength, 0);
    updateStep = bpm / 4096;  // at 105 bpm about 26 ms
}

void Visualizer::Update() {
    currentUpdateTime += engine::Time::deltaTime();
    if (currentUpdateTime < updateStep) return;
    // The excess is dropped, so steps fall on whole frames: at 60 fps and a 26 ms step, every
    // second frame.
    currentUpdateTime = 0;
    // Without a clip the mean is then 0, clamped to the range.
    std::fill(clipSampleData.begin(), clipSampleData.end(), 0.0f);
    const engine::AudioClipPtr clip = audioSource ? audioSource->clip() : nullptr;
    if (clip) clip->GetData(clipSampleData, audioSource->timeSamples());
    float sum = 0;
    for (float s : clipSampleData) sum += std::fabs(s);
    clipLoudness =
        std::clamp(sum / static_cast<float>(sampleDataLength) * sizeFactor, minSize, maxSize);
    transform().localScale = engine::Vec3(clipLoudness, clipLoudness, clipLoudness);
}
