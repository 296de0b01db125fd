#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

class SongManager;

// Judges the song with the input delay calibrated for the audio output the player hears (the
// options' timing page): set when the scene starts, before the start button, and again whenever
// the output changes under the song (headphones pulled out, a lost output reopened on another).
class OutputLatency : public engine::Component {
  public:
    engine::Ref<SongManager> song;

    void Start() override;
    void Update() override;

  private:
    void Apply();
    std::string output_;
};
