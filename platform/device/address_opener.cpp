#include "platform/device/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <string_view>
#include <thread>

#include "engine/log.h"

extern char** environ;

namespace platform::device {
namespace {

struct State {
    std::vector<std::string> record;
    bool headless = true;
    std::string program = "xdg-open";
};

State& Current() {
    static State state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Starts the opener without waiting for it (a browser it starts may keep it a while); a thread of
// its own reaps it, so no zombie is left behind.
bool Spawn(const std::string& program, const std::string& address) {
#ifdef __EMSCRIPTEN__
    // A page opens the address in a new tab of the browser it runs in.
    (void)program;
    // With "noopener" the browser gives no handle back, whether it opened the tab or not.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    return true;
#else
    std::string argv0 = program;
    std::string argv1 = address;
    char* argv[] = {argv0.data(), argv1.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace

bool AddressOpener::IsOpenable(const std::string& address) {
    constexpr size_t kMaxLength = 2048;
    if (address.empty() || address.size() > kMaxLength) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    if (StartsWithNoCase(address, "mailto:")) return address.size() > 7;
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithNoCase(address, scheme))
            return address.size() > scheme.size() && address[scheme.size()] != '/';
    return false;
}

bool AddressOpener::OpenURL(const std::string& address) {
    State& s = Current();
    if (!IsOpenable(address)) {
        engine::LogError("Not opening \"" + address.substr(0, 200) +
                         "\": only http, https and mailto addresses open");
        return false;
    }
    s.record.push_back(address);
    engine::Log("Open URL " + address);
    if (s.headless) return true;
    if (!Spawn(s.program, address)) {
        engine::LogError("The address opener " + s.program + " could not open " + address);
        return false;
    }
    return true;
}

const std::vector<std::string>& AddressOpener::record() { return Current().record; }
void AddressOpener::ClearRecord() { Current().record.clear(); }
void AddressOpener::SetHeadless(bool headless) { Current().headless = headless; }
void AddressOpener::SetOpenerProgram(std::string program) {
    Current().program = std::move(program);
}

}  // namespace platform::device
