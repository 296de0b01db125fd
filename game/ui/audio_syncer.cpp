/*
 * Compares the shared bass level with the previous frame's, so a beat is a crossing of `bias`, not
 * a level held above it. OnBeat restarts the timer that spaces beats apart.
 */
#include "game/ui/audio_syncer.h"

#include "engine/time.h"
#include "game/ui/audio_spectrum.h"

void AudioSyncer::OnBeat() {
    m_timer = 0;
    m_isBeat = true;
}

void AudioSyncer::OnUpdate() {
    m_previousAudioValue = m_audioValue;
    m_audioValue = AudioSpectrum::spectrumValue;
    timeStep = AudioSpectrum::timeStep;
    timeToBeat = AudioSpectrum::timeToBeat;
    if (m_previousAudioValue > bias && m_audioValue <= bias && m_timer > timeStep) OnBeat();
    if (m_previousAudioValue <= bias && m_audioValue > bias && m_timer > timeStep) OnBeat();
    m_timer += engine::Time::deltaTime();
}
