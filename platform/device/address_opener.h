#pragma once
#include <string>
#include <vector>

namespace platform::device {

// The platform's address opener: hands a web page or a mail address to the system, which opens it
// in the browser or the matching app. Only http, https and mailto addresses are opened; anything
// else (a local file, a script, an address with spaces or control characters) is refused and
// logged. On the desktop the opener is `xdg-open`, started with the address as its one argument
// (no shell reads it); a headless run opens nothing and only keeps the address.
struct AddressOpener {
    // True when the address was handed on (or, headless, kept).
    static bool OpenURL(const std::string& address);

    // Every address accepted, oldest first, in either mode.
    static const std::vector<std::string>& record();
    static void ClearRecord();

    // Headless by default, so tests never start a browser; the game in a window switches it off.
    static void SetHeadless(bool headless);
    // The program started for an address ("xdg-open"); tests point it at a harmless one.
    static void SetOpenerProgram(std::string program);

    static bool IsOpenable(const std::string& address);
};

}  // namespace platform::device
