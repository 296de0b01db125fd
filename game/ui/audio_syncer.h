#pragma once
#include "engine/component.h"

// The base of the decorations that pulse with the music: it watches the bass level that
// AudioSpectrum shares and calls a beat each time the level crosses `bias` (either way), at most
// once every `timeStep` seconds. Between beats the decoration rests, at `restSmoothTime`.
class AudioSyncer : public engine::Component {
  public:
    float bias = 0;
    float timeStep = 0;
    float timeToBeat = 0;
    float restSmoothTime = 0;

    void Update() final { OnUpdate(); }

    virtual void OnBeat();
    virtual void OnUpdate();

  protected:
    float m_previousAudioValue = 0;
    float m_audioValue = 0;
    float m_timer = 0;
    bool m_isBeat = false;
};
