// How smooth the song clock is on a running device. A clip plays on the device path (SDL's dummy
// driver unless SDL_AUDIODRIVER names another), the song time is read at 60 Hz as the game reads
// it each frame, and each clock is compared with the straight line fitted through its readings:
//   interpolated  AudioSource::timeSamples, what the game uses;
//   raw           the frames handed to the device at the latest callback, less its latency: the
//                 position a clock without interpolation would read.
// Reported in milliseconds of song time: RMS and largest deviation from the line through all ten
// seconds, and from lines through each second of readings (the "_1s" figures), which leave out a
// slow drift of the device's own pace (the dummy driver sleeps, and oversleeps on a busy machine)
// and keep what a player notices between frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio_device/device_audio.h"
#include "engine/world.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Deviation {
    double rmsMs = 0, maxMs = 0, framesPerSecond = 0;
};

// Least-squares line through (t, frames), and how far the readings stray from it.
Deviation FromLine(const std::vector<double>& t, const std::vector<double>& frames, double rate) {
    const double n = static_cast<double>(t.size());
    double st = 0, sf = 0, stt = 0, stf = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        st += t[i];
        sf += frames[i];
        stt += t[i] * t[i];
        stf += t[i] * frames[i];
    }
    const double slope = (n * stf - st * sf) / (n * stt - st * st);
    const double offset = (sf - slope * st) / n;
    Deviation d;
    d.framesPerSecond = slope;
    double sum = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const double ms = 1000.0 * (frames[i] - (offset + slope * t[i])) / rate;
        sum += ms * ms;
        d.maxMs = std::max(d.maxMs, std::abs(ms));
    }
    d.rmsMs = std::sqrt(sum / n);
    return d;
}

// The same, with a line through each run of `window` readings.
Deviation FromLocalLines(const std::vector<double>& t, const std::vector<double>& frames,
                         double rate, size_t window) {
    Deviation all;
    double sum = 0;
    size_t count = 0;
    for (size_t from = 0; from + window <= t.size(); from += window) {
        const std::vector<double> tw(t.begin() + from, t.begin() + from + window);
        const std::vector<double> fw(frames.begin() + from, frames.begin() + from + window);
        const Deviation d = FromLine(tw, fw, rate);
        sum += d.rmsMs * d.rmsMs * window;
        count += window;
        all.maxMs = std::max(all.maxMs, d.maxMs);
    }
    all.rmsMs = count ? std::sqrt(sum / count) : 0;
    return all;
}

// Reads the song clock of `song` at 60 Hz for `sampleSeconds` and reports how far it strays.
void MeasureClock(benchmark::State& state, engine::DeviceAudio& device, engine::AudioSource& song,
                  double sampleSeconds) {
    const int64_t renderedAtStart = device.framesRendered();
    const int startSamples = song.timeSamples();
    const auto start = Clock::now();
    std::vector<double> t, interpolated, raw;
    for (int frame = 1; frame <= static_cast<int>(sampleSeconds * 60); ++frame) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1'000'000 / 60));
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        const int heard = song.timeSamples() - startSamples;
        const int64_t mixed = device.framesRendered() - renderedAtStart;
        // Only once both clocks move: before that the song is still in the device's queue.
        if (heard == 0 || mixed - device.bufferFrames() - device.latencyFrames() <= 0) continue;
        t.push_back(now);
        interpolated.push_back(heard);
        // The raw clock steps by a buffer when one is handed over: at that instant the
        // device still holds the latency's frames ahead of it.
        raw.push_back(static_cast<double>(mixed - device.bufferFrames() - device.latencyFrames()));
    }
    const auto smooth = FromLine(t, interpolated, device.frequency());
    const auto steps = FromLine(t, raw, device.frequency());
    state.counters["interp_rms_ms"] = smooth.rmsMs;
    state.counters["interp_max_ms"] = smooth.maxMs;
    state.counters["raw_rms_ms"] = steps.rmsMs;
    state.counters["raw_max_ms"] = steps.maxMs;
    const auto smoothLocal = FromLocalLines(t, interpolated, device.frequency(), 60);
    const auto stepsLocal = FromLocalLines(t, raw, device.frequency(), 60);
    state.counters["interp_rms_ms_1s"] = smoothLocal.rmsMs;
    state.counters["interp_max_ms_1s"] = smoothLocal.maxMs;
    state.counters["raw_rms_ms_1s"] = stepsLocal.rmsMs;
    state.counters["raw_max_ms_1s"] = stepsLocal.maxMs;
    state.counters["device_speed"] = smooth.framesPerSecond / device.frequency();
    state.counters["readings"] = static_cast<double>(t.size());
    state.counters["buffer_frames"] = device.bufferFrames();
    state.SetLabel(device.driver());
}

// A world on the machine's output with one silent song of `seconds` in it; null (the benchmark
// skipped with the reason) when no output opens.
struct SongOnDevice {
    engine::DeviceAudio* device = nullptr;
    std::unique_ptr<engine::World> world;
    engine::AudioSource* song = nullptr;
};

std::optional<SongOnDevice> OpenSong(benchmark::State& state, double seconds) {
    std::string error;
    auto opened = engine::OpenDeviceAudio({}, &error);
    if (!opened) {
        state.SkipWithError(error.c_str());
        return std::nullopt;
    }
    SongOnDevice s;
    s.device = opened.get();
    s.world = std::make_unique<engine::World>(std::move(opened));
    s.song = s.world->CreateObject("Song").AddComponent<engine::AudioSource>();
    s.song->SetClip(engine::MakeSilentClip("song", seconds));
    return s;
}

void BM_SongClockAt60Hz(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a driver named by the caller wins
    const double warmUpSeconds = static_cast<double>(state.range(0));
    const double sampleSeconds = 10.0;
    for (auto _ : state) {
        auto opened = OpenSong(state, warmUpSeconds + sampleSeconds + 5);
        if (!opened) return;
        engine::DeviceAudio& device = *opened->device;
        engine::AudioSource* song = opened->song;
        std::this_thread::sleep_for(
            std::chrono::duration<double>(warmUpSeconds));  // the device runs, no song yet
        song->Play();
        MeasureClock(state, device, *song, sampleSeconds);
    }
}
// Arg: seconds the device runs before the song starts (the game opens it at start-up).
BENCHMARK(BM_SongClockAt60Hz)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("warmup_s")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The same song clock after its output was lost and opened again mid-song: the song plays for a
// while, the device is closed and reopened (as World::AudioOutputLost does), and the clock is read
// on the new device from then on. Arg 1: the song is paused across the reopening and then goes
// on, as the game does (it pauses when the output is lost, and the player resumes); arg 0: it
// plays straight through. Also reported: how far the song's heard position moved from just before
// the reopening to just after it (with the pause, it should not move at all).
void BM_SongClockAfterReopen(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool pausedAcross = state.range(0) == 1;
    const double sampleSeconds = 10.0;
    for (auto _ : state) {
        auto opened = OpenSong(state, sampleSeconds + 10);
        if (!opened) return;
        engine::DeviceAudio& device = *opened->device;
        engine::AudioSource* song = opened->song;
        std::string error;
        song->Play();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (pausedAcross) song->Pause();
        const int before = song->timeSamples();
        if (!device.ReopenOutput(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const int after = song->timeSamples();
        state.counters["reopen_jump_ms"] = 1000.0 * (after - before) / device.frequency();
        if (pausedAcross) song->UnPause();
        MeasureClock(state, device, *song, sampleSeconds);
    }
}
BENCHMARK(BM_SongClockAfterReopen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("paused_across")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
