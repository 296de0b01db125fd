#pragma once
#include <cstdint>

namespace platform::device {

// Rumbles every attached controller or joystick that can, at full strength for `milliseconds`.
// Returns how many did; 0 where there is none (or no joystick support at all).
int Rumble(int32_t milliseconds);

}  // namespace platform::device
