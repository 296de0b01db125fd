/*
 * Every message takes one path under one mutex: it is first stored in the innermost live capture,
 * which may end its journey there, and otherwise goes on to standard error if the level and the
 * switch let it.
 */
#include "engine/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogCapture* currentCapture = nullptr;
std::mutex logMutex;  // web workers may log from their threads
}  // namespace

void Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(logMutex);
    if (currentCapture) {
        currentCapture->lines_.push_back({level, std::string(message)});
        // Comes before the level test, so a quiet capture keeps even errors off standard error.
        if (currentCapture->quiet) return;
    }
    if (!LogSettings::enabled && level != LogLevel::Error) return;
    const char* tag = level == LogLevel::Error     ? "error: "
                      : level == LogLevel::Warning ? "warning: "
                                                   : "";
    // A string_view need not end in a null character, so the precision bounds what is read.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

LogCapture::LogCapture() : outer_(currentCapture) {
    std::lock_guard lock(logMutex);
    currentCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    // Captures must end in the reverse order of their start: ending an outer one first would let
    // the inner one put back a pointer to a destroyed object.
    currentCapture = outer_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
