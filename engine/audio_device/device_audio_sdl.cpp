#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <string>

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

#ifdef __EMSCRIPTEN__
// clang-format off
// The sound a page holds ahead of the buffer being mixed, in seconds, as the frames its script
// processor plays and the speaker's timestamps tell it (app/game/web/audio_clock.js); before they
// have, what the audio context reports of its own latency, on top of SDL's one buffer.
EM_JS(double, PageQueuedSeconds, (), {
    if (Module.zarvelloQueuedSeconds !== undefined) return Module.zarvelloQueuedSeconds;
    return -1;
});
EM_JS(double, PageContextLatency, (), {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return 0;
    return (ctx.baseLatency || 0) + (ctx.outputLatency || 0);
});
// clang-format on
double ReportedOutputLatency(double deviceSeconds) {
    const double queued = PageQueuedSeconds();
    if (queued >= 0) return std::max(0.0, queued - deviceSeconds);
    return PageContextLatency();
}
#else
double ReportedOutputLatency(double) { return 0; }
#endif

DeviceAudio::~DeviceAudio() {
    // First, so that no callback runs into a half-destroyed engine.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The default output, by the name SDL gives it; the driver's name where SDL knows no device name.
std::string DefaultOutputName() {
    char* name = nullptr;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0 && name) {
        std::string out = name;
        SDL_free(name);
        return out;
    }
    if (SDL_GetNumAudioDevices(0) > 0)
        if (const char* first = SDL_GetAudioDeviceName(0, 0)) return first;
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver ? driver : "";
}

bool DeviceAudio::OpenDevice(int askedBufferFrames, int askedLatencyFrames, std::string* error) {
    SDL_AudioSpec want{};
    want.freq = frequency_;
    want.format = AUDIO_F32SYS;
    want.channels = DeviceAudio::kChannels;
    want.samples = static_cast<Uint16>(askedBufferFrames);
    want.callback = FillBuffer;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever format and rate the hardware takes; only the buffer's length may
    // differ from the one asked for, and the clock is built on the length granted.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        if (error) *error = std::string("Audio device not opened: ") + SDL_GetError();
        return false;
    }
    // The device starts paused, so the engine can still be set up without a lock.
    device_ = id;
    bufferFrames_ = have.samples;
    latencyFrames_ = askedLatencyFrames < 0 ? have.samples : askedLatencyFrames;
    callbackClock_ = CallbackClock(frequency_, have.samples);
    if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
    outputName_ = DefaultOutputName();
    SDL_PauseAudioDevice(id, 0);
    return true;
}

std::unique_ptr<DeviceAudio> OpenDeviceAudio(const AudioDeviceOptions& options,
                                             std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(error, "No audio driver");
    auto engine = std::make_unique<DeviceAudio>(options.frequency, options.bufferFrames,
                                                options.latencyFrames);
    if (!engine->OpenDevice(options.bufferFrames, options.latencyFrames, error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    engine->askedLatencyFrames_ = options.latencyFrames;
    engine->askedBufferFrames_ = options.bufferFrames;
    return engine;
}

// The old device is closed first, so its callback no longer runs; the voices keep their place
// where the player last heard them, and the new device's clock starts afresh from there.
bool DeviceAudio::ReopenOutput(std::string* error) {
    ++reopened_;
    if (device_ == 0) return true;  // driven by hand: there is no device to lose
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    {
        std::lock_guard lock(mutex);
        for (auto& v : voices_) {
            if (v->playing) v->position = HeardPosition(*v);
            Restarted(*v);
        }
        callbackClock_.Reset();
    }
    if (OpenDevice(askedBufferFrames_, askedLatencyFrames_, error)) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // the destructor finds no device and leaves it alone
    return false;
}

}  // namespace engine
