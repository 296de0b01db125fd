#pragma once
#include <cstdint>
#include <functional>

namespace scoring {

// The device's vibrator, as song play asks for it. Until a device layer takes the requests over
// with SetVibrationHandler, each request is written to the debug log as "Vibrate <ms> ms", so a
// tester (and a test) can see what the phone would have done.
void Vibrate(int32_t milliseconds);

using VibrationHandler = std::function<void(int32_t milliseconds)>;
// An empty handler sends the requests back to the log.
void SetVibrationHandler(VibrationHandler handler);

}  // namespace scoring
