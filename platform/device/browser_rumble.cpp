// A page's buzz: the phone's own vibration, where the browser offers it (navigator.vibrate; most
// phone browsers but Safari do).
#include <emscripten.h>

#include "platform/device/rumble.h"

namespace platform::device {

int Rumble(int32_t milliseconds) {
    return EM_ASM_INT(
        { return self.navigator && navigator.vibrate && navigator.vibrate($0) ? 1 : 0; },
        milliseconds);
}

}  // namespace platform::device
