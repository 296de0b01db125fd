#pragma once
#include <cstdint>
#include <vector>

namespace platform::device {

// The device's vibrator. Every request is kept in a record, in order, and written to the debug
// log as "Vibrate <ms> ms", so a tester (and a test) can see what a phone would have done; with
// rumble switched on, each attached game controller or joystick that can rumble does so for as
// long. Rumble stays off until asked for: a headless run touches no device.
struct Vibration {
    static void Vibrate(int32_t milliseconds);

    static const std::vector<int32_t>& record();  // milliseconds of each request, oldest first
    static void ClearRecord();

    static void EnableRumble(bool on);
    static bool rumbleEnabled();
};

}  // namespace platform::device
