/*
 * Keeps each positive duration in a record, logs it, and passes it to Rumble only while the switch
 * is on. Record and switch share one process-wide State.
 */
#include "platform/device/vibration.h"

#include <string>

#include "engine/log.h"
#include "platform/device/rumble.h"

namespace platform::device {
namespace {

struct State {
    std::vector<int32_t> record;
    bool rumble = false;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

void Vibration::Vibrate(int32_t milliseconds) {
    if (milliseconds <= 0) return;  // nothing to feel
    State& s = Current();
    s.record.push_back(milliseconds);
    engine::Log("Vibrate " + std::to_string(milliseconds) + " ms");
    if (s.rumble) Rumble(milliseconds);
}

// Refers to the live record: later Vibrate calls extend it and ClearRecord empties it, so copy it
// for a snapshot.
const std::vector<int32_t>& Vibration::record() { return Current().record; }
void Vibration::ClearRecord() { Current().record.clear(); }
void Vibration::EnableRumble(bool on) { Current().rumble = on; }
bool Vibration::rumbleEnabled() { return Current().rumble; }

}  // namespace platform::device
