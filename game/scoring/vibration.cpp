/*
 * Passes each vibration request to the installed handler, or logs it while none is set.
 */
#include "game/scoring/vibration.h"

#include <string>
#include <utility>

#include "engine/log.h"

namespace scoring {
namespace {

// Built on first use, so a handler can be installed at any time.
VibrationHandler& Handler() {
    static VibrationHandler handler;
    return handler;
}

}  // namespace

void Vibrate(int32_t milliseconds) {
    if (Handler()) {
        Handler()(milliseconds);
        return;
    }
    engine::Log("Vibrate " + std::to_string(milliseconds) + " ms");
}

void SetVibrationHandler(VibrationHandler handler) { Handler() = std::move(handler); }

}  // namespace scoring
