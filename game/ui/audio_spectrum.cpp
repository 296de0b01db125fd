#include "game/ui/audio_spectrum.h"

#include "engine/audio/audio_listener.h"
#include "game/play/song_manager.h"

void AudioSpectrum::Start() {
    m_audioSpectrum.assign(128, 0);
    const float bpm = SongManager::Instance ? SongManager::Instance->bpm : 0;
    // At 120 bpm: at least 0.146 s between beats, and a move of 0.059 s to each.
    timeStep = bpm / 819.2f;
    timeToBeat = bpm / 2048;
}

void AudioSpectrum::Update() {
    engine::AudioListener::GetSpectrumData(m_audioSpectrum, 0, engine::FFTWindow::Hamming);
    spectrumValue = m_audioSpectrum.empty() ? 0 : m_audioSpectrum[0] * 100;
}

void AudioSpectrum::OnDestroy() { spectrumValue = 0; }
