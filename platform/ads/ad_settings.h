#pragma once
#include <string>

namespace platform::ads {

// The advertisement service's behaviour from the settings (see AdServices), each read when it is
// needed so that `--set` and tests can change it between calls. A number out of its range is
// refused with a logged error and its default used.
struct AdSettings {
    static std::string GameId();
    static double FillRate();          // 0 to 1
    static double LoadDelaySeconds();  // 0 to 60
    static double InitDelaySeconds();  // a short moment: the service answers on a later frame
    static std::string LoadFailure();
    static std::string ShowFailure();
    static std::string InitFailure();
    static double CountdownSeconds();   // 1 to 60
    static double EarlyCloseSeconds();  // below 0: off
};

}  // namespace platform::ads
