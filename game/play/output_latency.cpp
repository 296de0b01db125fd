#include "game/play/output_latency.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/play/song_manager.h"
#include "game/profile/output_latency_store.h"

void OutputLatency::Start() { Apply(); }

void OutputLatency::Update() {
    if (engine::World::Current().audio().OutputName() != output_) Apply();
}

void OutputLatency::Apply() {
    output_ = engine::World::Current().audio().OutputName();
    OutputLatencyStore store = OutputLatencyStore::Load();
    const int32_t delay = store.DelayFor(output_);
    // An output met here for the first time keeps the delay it was given; with nothing stored
    // yet there is nothing to keep, and no file is written.
    if (!store.outputs().empty() && store.Use(output_)) store.Save();
    if (!song) return;
    if (song->inputDelayInMilliseconds != delay)
        engine::Log("Input delay " + std::to_string(delay) + " ms for the audio output \"" +
                    output_ + "\"");
    song->inputDelayInMilliseconds = delay;
}
