#include <SDL.h>

#include "engine/audio_device/device_audio.h"

namespace engine {

namespace {
void SDLCALL FillBuffer(void* userdata, Uint8* stream, int len) {
    auto* engine = static_cast<DeviceAudio*>(userdata);
    const int frames = len / static_cast<int>(sizeof(float) * DeviceAudio::kChannels);
    engine->Render(reinterpret_cast<float*>(stream), frames);
}

std::unique_ptr<DeviceAudio> Fail(std::string* error, const std::string& message) {
    if (error) *error = message + ": " + SDL_GetError();
    return nullptr;
}
}  // namespace

DeviceAudio::~DeviceAudio() {
    // First, so that no callback runs into a half-destroyed engine.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<DeviceAudio> OpenDeviceAudio(const AudioDeviceOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(error, "No audio driver");
    auto engine = std::make_unique<DeviceAudio>(options.frequency, options.bufferFrames, options.latencyFrames);
    SDL_AudioSpec want{};
    want.freq = options.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = DeviceAudio::kChannels;
    want.samples = static_cast<Uint16>(options.bufferFrames);
    want.callback = FillBuffer;
    want.userdata = engine.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever format and rate the hardware takes; only the buffer's length may
    // differ from the one asked for, and the clock is built on the length granted.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Fail(error, "Audio device not opened");
    }
    // The device starts paused, so the engine can still be set up without a lock.
    engine->device_ = id;
    engine->bufferFrames_ = have.samples;
    engine->latencyFrames_ = options.latencyFrames < 0 ? have.samples : options.latencyFrames;
    engine->callbackClock_ = CallbackClock(options.frequency, have.samples);
    if (const char* name = SDL_GetCurrentAudioDriver()) engine->driver_ = name;
    SDL_PauseAudioDevice(id, 0);
    return engine;
}

}  // namespace engine
