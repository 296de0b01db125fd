#include <SDL.h>

#include <map>

#include "platform/device/rumble.h"

namespace platform::device {

int Rumble(int32_t milliseconds) {
    // Joystick support is started once, on the first request, and kept for the rest of the run.
    static const bool ready = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!ready) return 0;
    static std::map<SDL_JoystickID, SDL_Joystick*> open;
    SDL_JoystickUpdate();
    int rumbled = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        SDL_Joystick*& stick = open[id];
        if (!stick) stick = SDL_JoystickOpen(i);
        if (stick && SDL_JoystickHasRumble(stick) &&
            SDL_JoystickRumble(stick, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0)
            ++rumbled;
    }
    return rumbled;
}

}  // namespace platform::device
